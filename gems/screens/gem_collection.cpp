/*
 * Turns the gem registry into browsable pages and keeps every mark on them in step with the gems'
 * own state. The loader creates pages first and then one linked button per gem, and hands each
 * button to its page, which watches that gem's dirty flag. The arrows in turn watch a page's
 * combined flag, so cleaning one gem can still an arrow without either knowing the other. Pressing
 * a gem cleans its flag and fills the detail window, whose closing is published as an event. The
 * button that opens the collection uses the manager's separate dirty flag, so opening clears that
 * mark but leaves the single gems marked.
 */
#include "gems/screens/gem_collection.h"

#include <cmath>
#include <random>
#include <string>

#include "engine/canvas/button.h"
#include "engine/canvas/rect_transform.h"
#include "engine/core/frame_loop.h"
#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "gems/screens/gem_widgets.h"
#include "gems/secret_gem.h"
#include "gems/secret_gem_manager.h"
#include "menus/menu_widgets.h"
#include "ui/focus_scroll_view.h"
#include "ui/pelago/ui_element_group.h"

namespace brindle {

namespace {
constexpr glm::vec4 Found{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 Silhouette{0.0f, 0.0f, 0.0f, 1.0f};
}  // namespace

// ---- GemCollectionViewButton -------------------------------------------------------------------

void GemCollectionViewButton::Start() {
    for (SecretGem* gem : SecretGemManager::SecretGems())
        gem->HasCollected().Subscribe([this](const bool&) { Refresh(); }).AddTo(Lifetime());
    Refresh();
    SecretGemManager::Dirty()
        .IsDirty()
        .Subscribe([this](const bool& dirty) {
            if (!imageEmphasizer) return;
            // The wobble follows the manager's flag in both directions, so cleaning it from
            // elsewhere also stops the button.
            if (dirty) {
                imageEmphasizer->Emphasize();
            } else {
                imageEmphasizer->StopEmphasize();
            }
        })
        .AddTo(Lifetime());
    if (dirtyIndicator) dirtyIndicator->Link(SecretGemManager::Dirty());
    if (button) button->OnClick().Subscribe([this](const rx::Unit&) { Open(); }).AddTo(Lifetime());
}

void GemCollectionViewButton::Open() {
    // Cleaned before the null check on purpose of order: the mark goes even when no collection is
    // set to open.
    SecretGemManager::Dirty().Clean();
    if (collection) collection->TurnOn(openSeconds);
}

bool GemCollectionViewButton::Activated() const {
    for (const SecretGem* gem : SecretGemManager::SecretGems())
        if (gem->HasCollected().Value()) return true;
    return false;
}

void GemCollectionViewButton::Refresh() {
    Object().SetActive(Activated());
}

// ---- GemButton, GemButtonImage ------------------------------------------------------------------

void GemButton::LinkGem(SecretGem& gem) {
    _gem = &gem;
    // Drops the subscription to an earlier gem, which would otherwise go on recolouring this
    // button after it is linked to another.
    _links.Dispose();
    if (gemImage && gem.data) gemImage->Fetch(gem.data->sprite);
    gem.HasCollected()
        .Subscribe([this](const bool& collected) {
            if (image) image->color = collected ? Found : Silhouette;
            _collected.SetValue(collected);
        })
        .AddTo(_links);
    if (dirtyIndicator) dirtyIndicator->Link(gem.Dirty());
}

void GemButtonImage::Start() {
    // The phase is drawn once, at the first true value. Nothing sets _floating back to false, so a
    // gem that has begun to float keeps floating.
    if (!gemButton) return;
    gemButton->Collected()
        .AsObservable()
        .Where([](bool collected) { return collected; })
        .First()
        .Subscribe([this](bool) {
            // Each gem its own phase, so a page of found gems does not bob in step. Seeded by the
            // object, never by the game's generator: the track's draws must not shift.
            std::minstd_rand random(static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(this) >> 4));
            // The range is in radians: with an amplitude of 10 the starting height lies between 10
            // and about -9.9, roughly half a wave.
            _offset = std::uniform_real_distribution<float>(0.0f, 3.0f)(random);
            _floating = true;
        })
        .AddTo(Lifetime());
}

void GemButtonImage::Update() {
    if (!_floating) return;
    // The phase is accumulated rather than computed from the total time, so changing speed alters
    // the pace without a jump. At speed 1 a full bob takes 2π, about 6.28, units of clock time.
    _offset += core::MainLoop().GetClock().DeltaTime() * speed;
    GetTransform().SetLocalPosition({0.0f, std::cos(_offset) * amplitude, 0.0f});
}

// ---- GemSelectPanel ----------------------------------------------------------------------------

void GemSelectPanel::SetIndex(int index) {
    if (scrollViewContent) scrollViewContent->index = index;
    _index.SetValue(index);
}

// The button must be linked before this call. One whose Gem() is still null is placed on the page
// but never counts towards the page's dirty state.
void GemSelectPanel::AppendChildren(GemButton& button) {
    scene::GameObject* parent = layoutTransform ? layoutTransform : &Object();
    button.Object().SetParent(parent, false);
    button.GetTransform().SetLocalScale(glm::vec3(1.0f));
    if (SecretGem* gem = button.Gem()) {
        _gems.push_back(gem);
        gem->Dirty().IsDirty().Subscribe([this](const bool&) { CheckIsDirty(); }).AddTo(_links);
    }
}

// Looks at all the page's gems again instead of copying the flag that changed: with two new gems,
// cleaning one must leave the page dirty.
void GemSelectPanel::CheckIsDirty() {
    bool dirty = false;
    for (SecretGem* gem : _gems) dirty = dirty || gem->Dirty().IsDirty().Value();
    _isDirty.SetValue(dirty);
}

// ---- GemDetail ---------------------------------------------------------------------------------

void GemDetail::Start() {
    if (gemBacklight) gemBacklight->Object().SetActive(false);
}

void GemDetail::Show(SecretGem& gem) {
    _showing = true;
    // Stands in for a gem without data. It is static so that the reference taken from it stays
    // valid, and the fields then show their default values.
    static const SecretGemData Unwritten;
    const SecretGemData& data = gem.data ? *gem.data : Unwritten;
    if (gemImage) gemImage->Fetch(data.sprite);
    // Read once for the whole window: backlight, texts and colour agree with each other, but a gem
    // collected while the window is open changes nothing until the next Show.
    const bool collected = gem.HasCollected().Value();
    if (gemBacklight) {
        gemBacklight->color = data.lightColor;
        gemBacklight->Object().SetActive(collected);
    }
    if (hiddenText) hiddenText->Object().SetActive(!collected);
    if (collectedText) collectedText->Object().SetActive(collected);
    if (collected && collectedText) collectedText->Fetch(data);
    if (!collected && hiddenText) hiddenText->Fetch(data);
    if (image) image->color = collected ? Found : Silhouette;
    if (uiElementGroup) uiElementGroup->TurnOn(TurnSeconds);
}

void GemDetail::Hide() {
    // Without this guard a second call would publish another close event, and the tutorial waits
    // on that event. The flag is cleared before the event goes out, so subscribers already see
    // IsShowing() as false.
    if (!_showing) return;
    _showing = false;
    if (gemBacklight) gemBacklight->Object().SetActive(false);
    if (uiElementGroup) uiElementGroup->TurnOff(TurnSeconds);
    _onDetailWindowClosed.OnNext(rx::Unit{});
}

// ---- GemCollectionViewLoader -------------------------------------------------------------------

void GemCollectionViewLoader::Start() {
    if (!focusScrollView || !gemSelectPanelTemplate.Valid() || !gemButtonTemplate.Valid()) {
        core::LogError("GemCollectionViewLoader::Start(): '" + Object().Name() +
                       "' needs a view, a page template and a button template");
        return;
    }
    const std::vector<SecretGem*>& gems = SecretGemManager::SecretGems();
    const int n = static_cast<int>(gems.size());
    // Rounds up: 12 gems give 11 / 12 + 1 = 1 page and 13 give 12 / 12 + 1 = 2. An empty registry
    // still gets one page, as -1 / 12 truncates to 0.
    const int pages = (n - 1) / GemsPerPage + 1;
    // Built under an inactive holder, so pages and buttons wake with their index and gem set.
    scene::GameObject& holder = Object().AddChild("GemPageHolder");
    holder.SetActive(false);
    for (int i = 0; i < pages; ++i) {
        auto* panel = gemSelectPanelTemplate.Instantiate<GemSelectPanel>(holder);
        if (!panel || !panel->scrollViewContent) {
            core::LogError(
                "GemCollectionViewLoader::Start(): the page template has no GemSelectPanel with a page");
            break;
        }
        panel->Object().SetName("GemPage:" + std::to_string(i));
        // The index is set before the content joins the scroll view, so the view never receives a
        // page still carrying its template's index.
        panel->SetIndex(i);
        focusScrollView->AddContent(*panel->scrollViewContent);
        panel->GetTransform().SetLocalScale(glm::vec3(1.0f));
        _panels.push_back(panel);
    }
    for (std::size_t k = 0; k < gems.size(); ++k) {
        auto* button = gemButtonTemplate.Instantiate<GemButton>(holder);
        if (!button) {
            core::LogError("GemCollectionViewLoader::Start(): the button template has no GemButton");
            break;
        }
        button->Object().SetName("GemButton:" + std::to_string(k));
        SecretGem* gem = gems[k];
        // Linking comes before AppendChildren, which reads the button's gem to watch its flag.
        button->LinkGem(*gem);
        _buttons.push_back(button);
        if (button->button)
            button->button->OnClick()
                .Subscribe([this, gem](const rx::Unit&) { ShowGemDetail(*gem); })
                .AddTo(Lifetime());
        // Buttons are made in registry order, so the position alone decides the page: k = 11 is
        // the last on page 0 and k = 12 the first on page 1.
        const std::size_t page = k / GemsPerPage;
        if (page < _panels.size()) _panels[page]->AppendChildren(*button);
    }
    holder.Destroy();
    focusScrollView->StartFocusScrollView();
    focusScrollView->FocusOn(0);
    _initialized = true;
}

bool GemCollectionViewLoader::FocusOnPageOf(const SecretGem& gem) {
    const GemButton* button = GetButton(gem);
    if (!button || !focusScrollView) return false;
    // Repeats the loader's division, so it holds only while _buttons keeps registry order. The
    // button at position 14 turns the view to page 1.
    for (std::size_t k = 0; k < _buttons.size(); ++k)
        if (_buttons[k] == button) focusScrollView->FocusOn(static_cast<int>(k / GemsPerPage));
    return true;
}

void GemCollectionViewLoader::OnEnable() {
    // An enable that comes before Start finds no pages and does nothing, since Start focuses page
    // 0 itself. Later openings return to the first page from here.
    if (_initialized && focusScrollView) focusScrollView->FocusOn(0);
}

GemButton* GemCollectionViewLoader::GetButton(const SecretGem& gem) const {
    for (GemButton* button : _buttons)
        if (button->Gem() == &gem) return button;
    return nullptr;
}

void GemCollectionViewLoader::ShowGemDetail(SecretGem& gem) {
    // Cleaning the flag also notifies the page, which recomputes its own state, and through it any
    // arrow pointing there.
    gem.Dirty().Clean();
    if (gemDetail) gemDetail->Show(gem);
}

// ---- GemCollectionArrow ------------------------------------------------------------------------

void GemCollectionArrow::Start() {
    if (!focusScrollView) return;
    focusScrollView->FocusingIndex().Subscribe([this](const int& i) { Follow(i); }).AddTo(Lifetime());
}

void GemCollectionArrow::Follow(int focused) {
    // The old page is let go and the wobble stopped before the early returns, so an arrow with no
    // page to lead to stays still instead of keeping the last page's state.
    _dirtyObserver.Dispose();
    if (imageEmphasizer) imageEmphasizer->StopEmphasize();
    // With offset 1 and page 0 focused this watches page 1. Past either end there may be no
    // content, which the next line accepts.
    FocusScrollViewContent* content = focusScrollView->GetContent(focused + offset);
    if (!content) return;
    auto* panel = content->Object().GetComponent<GemSelectPanel>();
    if (!panel) return;
    _dirtyObserver = panel->IsDirty().Subscribe([this](const bool& dirty) {
        if (!imageEmphasizer) return;
        if (dirty) {
            imageEmphasizer->Emphasize();
        } else {
            imageEmphasizer->StopEmphasize();
        }
    });
}

}  // namespace brindle
