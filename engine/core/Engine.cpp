/*
 * Owns the game objects, modules and shared state of one run and drives them frame by frame
 * through Tick. New components are listed by RegisterComponent, woken and enabled by
 * ActivateComponents, and queued for Start, which must run before RunBehaviours calls their frame
 * hooks. Destruction is only queued during a frame; ProcessDestroyQueue later runs the closing
 * hooks and frees the memory. Because hooks can create, disable or destroy objects, the loops over
 * components and modules mostly work on snapshots and check each entry again before using it.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <cassert>
#include <thread>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneSystem.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"

Engine* Engine::s_current = nullptr;

namespace {

// Frames longer than this are cut, so a stall does not run a burst of physics steps.
constexpr double kMaxDeltaTime = 1.0 / 3.0;

// Lower execution order goes first and the sequence breaks ties. Sequences are unique, so two
// listed components never compare equal, which the binary searches on _behaviours rely on.
bool BehaviourBefore(const Component* a, const Component* b, uint64_t sa, uint64_t sb) {
    int oa = a->GetType().ExecutionOrder();
    int ob = b->GetType().ExecutionOrder();
    if (oa != ob) return oa < ob;
    return sa < sb;
}

}  // namespace

Engine::Engine(EngineConfig config) : _config(std::move(config)) {
    assert(!s_current && "only one engine at a time");
    s_current = this;
    Random::InitState(_config.seed);
    _scenes = std::make_unique<SceneSystem>(*this);
}

Engine::~Engine() {
    // Everything goes: destruction callbacks run so modules can let go of their objects.
    for (GameObject* root : _scenes->AllRoots()) QueueDestroy(root);
    ProcessDestroyQueue();
    for (GameObject* prototype : _scenes->TemplateStorage()->RootObjects()) FreeObject(prototype);
    _scenes->ForgetTemplates();
    // Modules are destroyed in reverse creation order, before the objects they may reference.
    while (!_modules.empty()) _modules.pop_back();
    _moduleIndex.clear();
    _objects.clear();
    // Owned state goes last (assets the objects held, the store they wrote), newest first.
    while (!_owned.empty()) {
        // Taken out of the list before it is destroyed, so a destructor that calls FindOwned does
        // not find the state being torn down.
        std::shared_ptr<void> state = std::move(_owned.back().second);
        _owned.pop_back();
        state.reset();
    }
    s_current = nullptr;
}

void* Engine::FindOwned(std::type_index key) const {
    for (const auto& [k, state] : _owned)
        if (k == key) return state.get();
    return nullptr;
}

void Engine::AddOwned(std::type_index key, std::shared_ptr<void> state) {
    _owned.emplace_back(key, std::move(state));
}

Engine& Engine::Current() {
    assert(s_current && "no engine");
    return *s_current;
}

bool Engine::HasCurrent() {
    return s_current != nullptr;
}

void Engine::Tick() {
    _clock.BeginFrame(_config.fixedFrameTime, kMaxDeltaTime);

    RunModules(&EngineModule::Input);
    // Comes before the fixed steps and updates, since RunBehaviours skips components whose Start
    // has not run.
    RunPendingStarts();

    _clock.QueueFixedSteps();
    // From an empty accumulator at time scale 1, a 0.05 s frame runs two steps and carries 0.01 s
    // over to the next frame.
    while (_clock.BeginFixedStep()) {
        RunBehaviours(&Component::FixedUpdate);
        // Copied because a hook or PhysicsStep may add a module, which reorders _modules.
        std::vector<EngineModule*> mods;
        for (auto& m : _modules) mods.push_back(m.get());
        for (EngineModule* m : mods) m->PhysicsStep(Clock::kFixedStep);
        _clock.EndFixedStep();
    }

    RunBehaviours(&Component::Update);
    _routines.RunStage(false);
    RunModules(&EngineModule::Tweens);
    _scenes->ProcessPendingLoads();
    RunBehaviours(&Component::LateUpdate);
    RunModules(&EngineModule::PreRender);
    RunModules(&EngineModule::Render);
    _routines.RunStage(true);
    // Runs after rendering and the last routine stage, so an object destroyed earlier in the frame
    // stays in memory until here.
    ProcessDestroyQueue();
    _scenes->FinishUnloads();
    RunModules(&EngineModule::EndFrame);
}

void Engine::RunFrames(int n) {
    for (int i = 0; i < n; ++i) Tick();
}

void Engine::RunSeconds(float seconds) {
    // Measured in game time, so a time scale of 0.5 needs twice the frames. The margin avoids an
    // extra frame when the summed times land just short of the end.
    double end = _clock.GameTime() + seconds - 1e-6;
    while (_clock.GameTime() < end) Tick();
}

std::string Engine::ContentPath(std::string_view relative) const {
    std::string base =
        _config.contentDir.empty() ? std::string(RUBBLE_CONTENT_DIR) : _config.contentDir;
    // An empty base stays empty, which leaves the path relative.
    if (!base.empty() && base.back() != '/') base += '/';
    return base + std::string(relative);
}

void Engine::SetApplicationFocus(bool focused) {
    // A copy, because a callback may add components and shift the list.
    std::vector<Component*> snapshot = _behaviours;
    for (Component* c : snapshot)
        if (!c->IsDestroyQueued() && c->_awoken && c->IsActiveAndEnabled())
            c->OnApplicationFocus(focused);
}

GameObject* Engine::FindWithTag(const std::string& tag) {
    for (GameObject* root : Current().AllRoots()) {
        GameObject* found = nullptr;
        // NewObject gives an object one transform, so testing transforms alone looks at an object
        // once. After a match the walk goes on without effect.
        root->CollectInChildren(false, [&](Component* c) {
            if (!found && c->_isTransform && c->gameObject().Tag() == tag) found = &c->gameObject();
        });
        if (found) return found;
    }
    return nullptr;
}

std::vector<GameObject*> Engine::FindGameObjectsWithTag(const std::string& tag) {
    std::vector<GameObject*> out;
    for (GameObject* root : Current().AllRoots())
        root->CollectInChildren(false, [&](Component* c) {
            if (c->_isTransform && c->gameObject().Tag() == tag) out.push_back(&c->gameObject());
        });
    return out;
}

GameObject* Engine::Find(const std::string& name) {
    for (GameObject* root : Current().AllRoots()) {
        GameObject* found = nullptr;
        root->CollectInChildren(false, [&](Component* c) {
            if (!found && c->_isTransform && c->gameObject().Name() == name)
                found = &c->gameObject();
        });
        if (found) return found;
    }
    return nullptr;
}

std::vector<GameObject*> Engine::AllRoots() const {
    return _scenes->AllRoots();
}

void Engine::AddModule(std::type_index key, std::unique_ptr<EngineModule> module) {
    _moduleIndex[key] = module.get();
    _modules.push_back(std::move(module));
    // Stable, so modules of equal order keep the order they were added in. The destructor walks
    // this list from the back, so higher orders are destroyed first.
    std::stable_sort(_modules.begin(), _modules.end(),
                     [](const auto& a, const auto& b) { return a->Order() < b->Order(); });
}

void Engine::RunModules(void (EngineModule::*stage)()) {
    // A stage may create further modules; they join from the next stage on.
    std::vector<EngineModule*> mods;
    mods.reserve(_modules.size());
    for (auto& m : _modules) mods.push_back(m.get());
    for (EngineModule* m : mods) (m->*stage)();
}

// Creates the object with its transform as first component and links it to its parent or, for a
// root, to its scene. No lifecycle hook runs here; RunCreation does that later.
GameObject* Engine::NewObject(std::string name, Scene* scene, Transform* parent, bool prototype) {
    auto go = std::unique_ptr<GameObject>(new GameObject());
    GameObject* raw = go.get();
    raw->_name = std::move(name);
    raw->_prototype = prototype;
    // A prototype root goes to the template storage whatever scene was passed; a prototype child
    // keeps the given one.
    raw->_scene = prototype && !parent ? _scenes->TemplateStorage() : scene;
    // Remembering the slot lets FreeObject remove the object without searching.
    raw->_ownerIndex = _objects.size();
    _objects.push_back(std::move(go));
    auto t = std::make_unique<Transform>();
    t->_gameObject = raw;
    raw->_transform = t.get();
    raw->_components.push_back(std::move(t));
    if (parent) {
        raw->_transform->_parent = parent;
        parent->_children.push_back(raw->_transform);
    } else if (raw->_scene) {
        raw->_scene->_roots.push_back(raw->_transform);
    }
    bool parentActive = parent ? parent->gameObject()._activeInHierarchy : true;
    // A prototype is never active, and ActivateComponents skips inactive objects, so its
    // components do not wake.
    raw->_activeInHierarchy = parentActive && !prototype;
    return raw;
}

void Engine::RegisterComponent(Component* c) {
    // Set before the search below, which compares sequences. As the highest number so far, it
    // places the component after the others of its execution order.
    c->_sequence = ++_componentSequence;
    if (c->_isTransform || c->_gameObject->_prototype) return;
    // Keep the list ordered by execution order, then by creation.
    auto it = std::upper_bound(_behaviours.begin(), _behaviours.end(), c,
                               [](const Component* a, const Component* b) {
                                   return BehaviourBefore(a, b, a->_sequence, b->_sequence);
                               });
    _behaviours.insert(it, c);
}

void Engine::UnregisterComponent(Component* c) {
    // The list is ordered by execution order and sequence (unique keys): a binary search finds
    // the entry, and a component that is not listed (transforms, prototypes, already gone) is
    // found missing just as fast.
    auto it = std::lower_bound(_behaviours.begin(), _behaviours.end(), c,
                               [](const Component* a, const Component* b) {
                                   return BehaviourBefore(a, b, a->_sequence, b->_sequence);
                               });
    assert(std::find(_behaviours.begin(), _behaviours.end(), c) ==
           (it != _behaviours.end() && *it == c ? it : _behaviours.end()));
    if (it != _behaviours.end() && *it == c) _behaviours.erase(it);
    // This list holds plain pointers, so an entry must not outlive its component.
    _pendingStarts.erase(std::remove(_pendingStarts.begin(), _pendingStarts.end(), c),
                         _pendingStarts.end());
}

void Engine::QueueDestroy(Object* object) {
    if (!object || object->_destroyQueued) return;
    if (auto* c = dynamic_cast<Component*>(object)) {
        if (c->_isTransform) {
            Log::Error("a transform cannot be destroyed; destroy its object instead");
            return;
        }
    }
    object->_destroyQueued = true;
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        // Children and components read as queued right away.
        std::vector<Transform*> stack{go->_transform};
        while (!stack.empty()) {
            Transform* t = stack.back();
            stack.pop_back();
            // A marked child is refused by the test at the top, so it cannot be queued after its
            // parent and be left dangling once the parent's subtree is freed.
            t->gameObject()._destroyQueued = true;
            for (auto& comp : t->gameObject()._components) comp->_destroyQueued = true;
            for (Transform* ch : t->_children) stack.push_back(ch);
        }
    }
    _destroyQueue.push_back(object);
}

void Engine::ProcessDestroyQueue() {
    while (!_destroyQueue.empty()) {
        std::vector<Object*> batch;
        // Objects queued by the hooks below land in the emptied queue and are handled by the next
        // pass of the outer loop.
        batch.swap(_destroyQueue);
        for (Object* o : batch) {
            if (auto* go = dynamic_cast<GameObject*>(o)) {
                // Every object of the subtree, parents first.
                std::vector<GameObject*> order;
                std::vector<Transform*> stack{go->_transform};
                while (!stack.empty()) {
                    Transform* t = stack.back();
                    stack.pop_back();
                    order.push_back(&t->gameObject());
                    // Pushed in reverse so the first child is popped first: a root with children A
                    // and B is visited as root, A, B.
                    for (auto it = t->_children.rbegin(); it != t->_children.rend(); ++it)
                        stack.push_back(*it);
                }
                for (GameObject* g : order)
                    for (auto& c : g->_components)
                        if (c->_enableCalled) CallDisable(c.get());
                // Starts after the whole subtree has had OnDisable, and nothing is freed until
                // this loop ends, so an OnDestroy can still reach the other objects of the
                // subtree.
                for (GameObject* g : order) {
                    _routines.StopAllOfObject(g);
                    for (auto& c : g->_components)
                        if (c->_awoken && !c->_isTransform) {
                            // Cleared first so OnDestroy runs once. A component that never awoke
                            // gets no OnDestroy.
                            c->_awoken = false;
                            c->OnDestroy();
                        }
                }
                for (GameObject* g : order)
                    for (auto& c : g->_components) UnregisterComponent(c.get());
                FreeObject(go);
            } else if (auto* c = static_cast<Component*>(o)) {
                GameObject* owner = c->_gameObject;
                if (c->_enableCalled) CallDisable(c);
                _routines.StopAllOf(c);
                if (c->_awoken) {
                    c->_awoken = false;
                    c->OnDestroy();
                }
                // Must come before the erase, which frees the component: the search reads its
                // execution order and sequence.
                UnregisterComponent(c);
                auto& comps = owner->_components;
                for (auto it = comps.begin(); it != comps.end(); ++it)
                    if (it->get() == c) {
                        comps.erase(it);
                        break;
                    }
            }
        }
    }
}

void Engine::FreeObject(GameObject* go) {
    // Children first, so every transform is detached before its parent goes.
    std::vector<Transform*> kids = go->_transform->_children;
    // Works on a copy, since each call removes the child from the parent's own list.
    for (Transform* k : kids) FreeObject(&k->gameObject());
    Transform* t = go->_transform;
    if (t->_parent) {
        auto& s = t->_parent->_children;
        s.erase(std::remove(s.begin(), s.end(), t), s.end());
    } else if (go->_scene) {
        auto& r = go->_scene->_roots;
        r.erase(std::remove(r.begin(), r.end(), t), r.end());
    }
    // Done while the components still exist; those already unlisted are simply not found.
    for (auto& c : go->_components) UnregisterComponent(c.get());
    size_t index = go->_ownerIndex;
    assert(index < _objects.size() && _objects[index].get() == go);
    // The last object fills the gap. Freeing slot 1 of 5 moves the object in slot 4 to slot 1 and
    // sets its index to 1, then the last slot is dropped.
    if (index + 1 != _objects.size()) {
        std::swap(_objects[index], _objects.back());
        _objects[index]->_ownerIndex = index;
    }
    // Destroys the object and its components; go is invalid from here on.
    _objects.pop_back();
}

void Engine::RunCreation(const std::vector<GameObject*>& roots) {
    // Inside a build the creation steps wait until the whole tree exists.
    if (_buildDepth > 0) return;
    std::vector<Component*> list;
    for (GameObject* root : roots)
        root->CollectInChildren(false, [&list](Component* c) {
            // Leaves out components that have already awoken, so a repeated call does not enable
            // them again.
            if (!c->_isTransform && !c->_awoken) list.push_back(c);
        });
    ActivateComponents(std::move(list));
}

// Each component gets Awake and then OnEnable before the next one's turn, so an OnEnable may run
// before the Awake of a component later in the list.
void Engine::ActivateComponents(std::vector<Component*> list) {
    std::stable_sort(list.begin(), list.end(), [](const Component* a, const Component* b) {
        return a->GetType().ExecutionOrder() < b->GetType().ExecutionOrder();
    });
    std::vector<Ref<Component>> refs(list.begin(), list.end());
    for (Ref<Component>& r : refs) {
        Component* c = r.Get();
        // An earlier Awake may have destroyed or deactivated this one.
        if (!c || c->_isTransform || !c->_gameObject->_activeInHierarchy) continue;
        // False for an object that is activated again: it gets OnEnable without a second Awake.
        if (!c->_awoken) {
            c->_awoken = true;
            c->Awake();
            if (!r.Get()) continue;
        }
        // Awake may have disabled the component or its object. As _awoken is already set, a
        // SetEnabled inside Awake may even have called OnEnable, which _enableCalled shows.
        if (c->_enabled && !c->_enableCalled && c->_gameObject->_activeInHierarchy) CallEnable(c);
    }
}

void Engine::CallEnable(Component* c) {
    if (c->_enableCalled) return;
    // Set before the hook, so enabling again from within OnEnable does not repeat it.
    c->_enableCalled = true;
    c->OnEnable();
    // Queued even if OnEnable disabled the component again; RunPendingStarts checks that when its
    // turn comes.
    QueueStart(c);
}

void Engine::CallDisable(Component* c) {
    if (!c->_enableCalled) return;
    c->_enableCalled = false;
    c->OnDisable();
}

void Engine::QueueStart(Component* c) {
    // Keeps Start to one run per component, and one queue entry however often it is disabled and
    // enabled before then.
    if (c->_started || c->_startQueued) return;
    c->_startQueued = true;
    _pendingStarts.push_back(c);
}

void Engine::RunPendingStarts() {
    // Starts may create objects whose Starts also run before this frame's updates.
    while (!_pendingStarts.empty()) {
        std::vector<Component*> batch;
        batch.swap(_pendingStarts);
        // Equal execution orders keep the order in which they were queued.
        std::stable_sort(batch.begin(), batch.end(), [](const Component* a, const Component* b) {
            return a->GetType().ExecutionOrder() < b->GetType().ExecutionOrder();
        });
        std::vector<Ref<Component>> refs(batch.begin(), batch.end());
        for (Ref<Component>& r : refs) {
            Component* c = r.Get();
            if (!c) continue;
            // Cleared before the checks, so a component passed over as inactive can be queued
            // again by a later OnEnable.
            c->_startQueued = false;
            if (c->_started || c->IsDestroyQueued()) continue;
            // Not live now: OnEnable queues it again when it becomes live.
            if (!c->IsActiveAndEnabled()) continue;
            // Set before the call, so a disable and enable inside Start does not queue it once
            // more.
            c->_started = true;
            c->Start();
        }
    }
}

// Components that become ready during the pass are not in the snapshot and wait for the next one.
void Engine::RunBehaviours(void (Component::*hook)()) {
    std::vector<Ref<Component>> snapshot;
    snapshot.reserve(_behaviours.size());
    for (Component* c : _behaviours)
        if (c->_started && c->_enableCalled) snapshot.emplace_back(c);
    for (Ref<Component>& r : snapshot) {
        Component* c = r.Get();
        // An earlier hook of this pass may have destroyed or disabled the component since the
        // snapshot.
        if (!c || !c->_enableCalled || c->IsDestroyQueued()) continue;
        (c->*hook)();
    }
}

void Engine::OnActivationChanged(const std::vector<GameObject*>& became,
                                 const std::vector<GameObject*>& lost) {
    // Losses are handled first and even inside a build, while activation waits there for
    // RunCreation.
    for (GameObject* g : lost) {
        for (auto& c : g->_components)
            if (c->_enableCalled) CallDisable(c.get());
        _routines.StopAllOfObject(g);
    }
    if (became.empty() || _buildDepth > 0) return;
    std::vector<Component*> list;
    // Takes components that have awoken before as well, unlike RunCreation, because they need
    // OnEnable again.
    for (GameObject* g : became)
        for (auto& c : g->_components)
            if (!c->_isTransform) list.push_back(c.get());
    ActivateComponents(std::move(list));
}

// Turns a live subtree into a template: gathers it, runs OnDisable and stops routines on its
// active objects, then marks it frozen.
void Engine::MakePrototype(GameObject& root, Scene* storage) {
    std::vector<GameObject*> lost;
    std::vector<GameObject*> subtree;
    std::vector<Transform*> stack{root._transform};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        GameObject& go = t->gameObject();
        subtree.push_back(&go);
        // Inactive objects are left out, as they already lost their enabled state when they were
        // deactivated.
        if (go._activeInHierarchy) lost.push_back(&go);
        go._scene = storage;
        for (auto it = t->_children.rbegin(); it != t->_children.rend(); ++it) stack.push_back(*it);
    }
    // OnDisable runs while the objects still read as live, then they freeze.
    OnActivationChanged({}, lost);
    for (GameObject* go : subtree) {
        go->_prototype = true;
        go->_activeInHierarchy = false;
        // Unlisting ends the frame hooks and drops a Start still waiting; the components
        // themselves stay on the object.
        for (auto& c : go->_components) UnregisterComponent(c.get());
    }
}
