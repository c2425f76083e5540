#pragma once

#include <vector>

class Button;
class Canvas;
class GameObject;
class HorizontalLayoutGroup;
class ParticleSystem;
class ScrollSnap;
class ShopBtn;
class Text;
class UIManager;
class UIProjectileShopPage;

// Builds the shops' canvas in the game's look: one root (ShopUI) over the level with the
// wallet, the close button and the shop tabs, and the projectile shop screen (a pulsing live
// preview with its tier stars and lock, the unlock pair and the upgrade pair of ShopBtn, and a
// pager of 3 x 3 live buttons built from a sample page at start). Drawn above the main canvas,
// which the shop switches off while it is open.
class ShopScreens {
public:
    struct Parts {
        Canvas* shopCanvas = nullptr;
        GameObject* shopUI = nullptr;
        Text* shopCoinTxt = nullptr;
        GameObject* projectileShopScreen = nullptr;
        std::vector<ShopBtn*> projectileBtns;
        ScrollSnap* projectileShopScrollSnap = nullptr;
        UIProjectileShopPage* sampleProjectilShopPage = nullptr;
        HorizontalLayoutGroup* projectileShopContentLayoutGroup = nullptr;
        ParticleSystem* projectileUpgradeFX = nullptr;
        GameObject* projectilePreviewContainer = nullptr;
        GameObject* projectilePreviewStarContainer = nullptr;
        GameObject* projectileLockImg = nullptr;
        GameObject* projectileSkinContainer = nullptr;
        GameObject* unlockProjectileBtn = nullptr;
        GameObject* upgradeProjectileBtns = nullptr;
        Button* closeButton = nullptr;
    };

    // Builds the shop canvas in the active scene.
    static Parts Build();
    // Points the UIManager's shop fields at the parts and sets the scene values (stars,
    // reference ratios and scales).
    static void Wire(UIManager& pUI, const Parts& pParts);
};
