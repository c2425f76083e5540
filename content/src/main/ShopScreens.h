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
class UICharacterShopPage;
class UIProjectileShopPage;

// Builds the shops' canvas in the game's look: one root (ShopUI) over the level with the
// wallet and the close button, and two screens with tabs between them: the projectile shop (a
// pulsing live preview with its tier stars and lock, the unlock pair and the upgrade pair of
// ShopBtn, and a pager of 3 x 3 live buttons built from a sample page at start) and the
// character shop (a live preview with a pulsing lock, the random-unlock pair, the single unlock
// of a rewarded-only kind and a pager of 3 x 2 live models). Drawn above the main canvas, which
// the shop switches off while it is open.
class ShopScreens {
public:
    struct Parts {
        // The object whose UIManager the tabs and the close button call.
        GameObject* uiManager = nullptr;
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
        // The character shop.
        GameObject* characterShopScreen = nullptr;
        std::vector<ShopBtn*> characterBtns;
        ScrollSnap* characterShopScrollSnap = nullptr;
        UICharacterShopPage* sampleCharacterShopPage = nullptr;
        HorizontalLayoutGroup* characterShopContentLayoutGroup = nullptr;
        ParticleSystem* characterUpgradeFX = nullptr;
        GameObject* characterPreviewContainer = nullptr;
        GameObject* characterLockImg = nullptr;
        GameObject* characterSkinContainer = nullptr;
        GameObject* unlockCharacterBtn = nullptr;
        GameObject* unlockCharacterBtns = nullptr;
        GameObject* characterShopTab = nullptr;
    };

    // Builds the shop canvas in the active scene; its tabs and close button call the UIManager
    // on uiManager (bound calls, kept by the scene file).
    static Parts Build(GameObject& uiManager);
    // Points the UIManager's shop fields at the parts and sets the scene values (stars,
    // reference ratios and scales).
    static void Wire(UIManager& pUI, const Parts& pParts);
};
