/*
 * Runs a strip of tab buttons with the page that belongs to the current one, and stretches a
 * header to its text. `_tabs` and the toggle group keep the same order, so the group's selected
 * index picks the entry. `selectTab` only sets that index; the group's signal leads to
 * `handler_tabSelected`, which swaps the pages and then dispatches `selectedSignal`.
 */
#include "game/ui/widgets/tabs.h"

#include "controls/layout.h"
#include "game/assets/popup_theme.h"

#include <algorithm>
#include <set>

namespace velmora {

namespace {

// The page ends before its display object is disposed, so `destroy` can still reach its display.
void destroyPage(ITabContent& page) {
    page.destroy();
    page.graphics()->removeFromParent(true);
}

} // namespace

PopupSideTab::PopupSideTab() = default;

Ref<PopupSideTab> create_side_dialog_tab() {
    return popupTheme().create<PopupSideTab>("dialog_side_tab");
}

Ref<PopupSideTab> create_side_dialog_tab_hero() {
    return popupTheme().create<PopupSideTab>("dialog_side_tab_hero");
}

void PopupSideTab::setData(Ref<ITabData> tab) {
    _data = std::move(tab);
    setLabel(_data->label());
}

void PopupSideTab::setLabel(const std::string& text) {
    for (ClipLabel* label : {tf_label_selected.get(), tf_label_up.get()}) {
        label->setText(text);
        label->setHeight(UNSET);
    }
}

void PopupSideTab::setNewIcon(bool visible, std::string_view textureName) {
    LayoutGroup& place = *marker_icon->layoutGroup();
    place.setVisible(visible);
    if (visible && place.numChildren() == 0)
        place.add<Image>(popupTheme().getTexture(textureName))->setSize(place.width(), place.height());
}

void PopupSideTab::updateViewState() {
    tf_label_selected->setVisible(isSelected());
    bg_selected->graphics()->setVisible(isSelected());
    tf_label_up->setVisible(!isSelected());
    bg_up->graphics()->setVisible(!isSelected());
}

TabsClip::TabsClip() = default;

void TabsClip::setNode(const Node& node) {
    GuiClipNestedContainer::setNode(node);
    setTabsLayout(Layout::vertical(4));
    _toggle->signal_updateSelectedItem.add(this, &TabsClip::handler_tabSelected);
}

void TabsClip::addTab(Ref<ITabData> tab, Ref<ITabContent> content) {
    if (indexOf(tab) >= 0)
        return;
    if (!_currentTab) {
        _currentTab = tab;
        tab_content_container->container()->addChild(content->graphics());
        selectedSignal.dispatch();
    }
    Ref<IToggleLabeledElement> button;
    if (tabFactory)
        button = tabFactory();
    else
        button = create_side_dialog_tab();
    button->setData(tab);
    tab_layout_container->container()->addChild(button->graphics());
    // Goes in before the toggle group gets the button, because `handler_tabSelected` indexes
    // `_tabs` with the group's selection.
    _tabs.push_back({std::move(tab), std::move(content), button});
    _toggle->addItem(button);
}

void TabsClip::handler_tabSelected() {
    if (_toggle->selectedIndex() < 0)
        return;
    // A copy, whose references keep the tab's parts alive even if `show` removes the tab.
    const Tab next = _tabs[_toggle->selectedIndex()];
    ITabContent* previous = getTabContent(_currentTab);
    if (previous)
        previous->hide();
    next.content->show(*next.data);
    // Two tabs may share a page: it is then hidden and shown with the new tab's data, but stays in
    // the container.
    if (previous != next.content) {
        if (previous)
            previous->graphics()->removeFromParent();
        tab_content_container->container()->addChild(next.content->graphics());
    }
    _currentTab = next.data;
    selectedSignal.dispatch();
}

void TabsClip::removeTab(const ITabData* tab, bool dispose) {
    const int index = indexOf(tab);
    if (index < 0)
        return;
    const Tab removed = _tabs[index];
    // From here on, a removed current tab no longer finds its page through `_currentTab`, so the
    // test below hides the page. The toggle group drops the button last, when `_tabs` already
    // matches the indices that remain.
    _tabs.erase(_tabs.begin() + index);

    // A page that the current tab shares stays as it is shown.
    if (removed.content != getTabContent(_currentTab))
        removed.content->hide();
    const bool isShared =
        std::ranges::any_of(_tabs, [&](const Tab& t) { return t.content == removed.content; });
    // `destroyPage` also takes the page off the display; otherwise it is detached only if the
    // removed tab was the current one.
    if (dispose && !isShared)
        destroyPage(*removed.content);
    else if (removed.data == _currentTab)
        removed.content->graphics()->removeFromParent();
    removed.button->graphics()->removeFromParent(true);
    _toggle->removeItem(removed.button);
}

void TabsClip::clear() {
    // Without this, a change of selection during the removals could show the pages of tabs about
    // to go.
    _toggle->signal_updateSelectedItem.removeAll(this);
    while (!_tabs.empty())
        removeTab(_tabs.back().data);
    _currentTab = nullptr;
    _toggle->signal_updateSelectedItem.add(this, &TabsClip::handler_tabSelected);
}

void TabsClip::selectTab(const ITabData* tab) {
    if (const int index = indexOf(tab); index >= 0)
        _toggle->setSelectedIndex(index);
}

void TabsClip::destroy() {
    // A shared page comes up once for each of its tabs but must be ended only once.
    std::set<const ITabContent*> done;
    for (const Tab& tab : _tabs)
        if (done.insert(tab.content).second)
            destroyPage(*tab.content);
    selectedSignal.clear();
}

std::vector<Ref<ITabData>> TabsClip::getTabs() const {
    std::vector<Ref<ITabData>> tabs;
    for (const Tab& tab : _tabs)
        tabs.push_back(tab.data);
    return tabs;
}

std::vector<Ref<ITabContent>> TabsClip::getAllContents() const {
    std::vector<Ref<ITabContent>> pages;
    for (const Tab& tab : _tabs)
        pages.push_back(tab.content);
    return pages;
}

IToggleLabeledElement* TabsClip::getTabButton(const ITabData* tab) const {
    const int index = indexOf(tab);
    return index < 0 ? nullptr : _tabs[index].button.get();
}

ITabContent* TabsClip::getTabContent(const ITabData* tab) const {
    const int index = indexOf(tab);
    return index < 0 ? nullptr : _tabs[index].content.get();
}

int TabsClip::indexOf(const ITabData* tab) const {
    const auto found = std::ranges::find_if(_tabs, [tab](const Tab& t) { return t.data.get() == tab; });
    return found == _tabs.end() ? -1 : static_cast<int>(found - _tabs.begin());
}

PopupTitleBase::PopupTitleBase() : GuiClipNestedContainer(make<LayoutGroup>()) {}

void PopupTitleBase::setNode(const Node& node) {
    GuiClipNestedContainer::setNode(node);
    // Measured before any text stretches the background: its width becomes the least one, and the
    // marker's distance from its left edge the padding for both sides.
    const Rect box = bg->graphics()->bounds();
    _minBgWidth = box.width;
    _paddingSide = tf->x() - box.x;
    _headerLabel->setY(tf->y() - box.y);
    tf->removeFromParent();
    container()->addChild(_headerLabel);
}

void PopupTitleBase::setText(std::string text) {
    _headerLabel->setText(std::move(text));
    // The new text has to be laid out before its width is read.
    _headerLabel->validate();
    DisplayObject& ribbon = *bg->graphics();
    // With a least width of 300 and a padding of 50, a label 150 wide needs only 250, so the
    // ribbon stays at 300 and the label goes to 75; one 240 wide gives 340 and 50.
    ribbon.setWidth(std::max(_minBgWidth, 2 * _paddingSide + _headerLabel->width()));
    container()->setWidth(ribbon.x() + ribbon.width());
    _headerLabel->setX((ribbon.width() - _headerLabel->width()) / 2);
}

} // namespace velmora
