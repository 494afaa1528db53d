// SPDX-License-Identifier: GPL-3.0-or-later
#include "channellisteninterface.h"

#include "data/modeldefaults.h"
#include "data/parameterset.h"
#include "dialogs/prompts.h"
#include "edithistory.h"
#include "edittracker.h"
#include "help/helpwidget.h"
#include "pages/buttonconfig.h"
#include "pages/comprehensiveconfig.h"
#include "pages/customconfig.h"
#include "pages/rfradioconfig.h"
#include "pages/sbusconfig.h"
#include "pages/sbushold.h"
#include "parameterpage.h"
#include "widgets/focusorder.h"
#include "widgets/palette.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QKeySequence>
#include <QLoggingCategory>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QStyleOption>
#include <QUndoStack>

// Builds the hub's buttons and pages once in the constructor, then switches pages, forwards undo
// and redo, and lays the children out. The Interface value, the index into m_buttons and
// buttonTable and the tracker key are one number, so m_pageIndex ties a button, its page and its
// edits together. A click goes through requestPage(), which either emits a signal or calls goTo(),
// and goTo() ends in showPage(). Changes of page, scroll offset or caption just call update():
// geometry is set in layoutChildren(), which paintEvent() runs.
Q_LOGGING_CATEGORY(lcHub, "selvane.pages.hub")

namespace {
struct ButtonEntry
{
    const char *objectName;
    const char *text; // translated in construct()
};

// The order is a contract: entries 0 to 6 match the Interface values and page indices, 7 is help,
// 8 is return and 9 to 13 are the actions. Moving an entry means changing the enum, the constants
// below and buttonKeys() with it. The object names are what button() searches for.
const ButtonEntry buttonTable[14] = {
    {"sbus1Config", QT_TRANSLATE_NOOP("ChannelListenInterface", "SBUS1设置")},
    {"sbus2Config", QT_TRANSLATE_NOOP("ChannelListenInterface", "SBUS2设置")},
    {"holdConfig", QT_TRANSLATE_NOOP("ChannelListenInterface", "通道保持")},
    {"buttonConfig", QT_TRANSLATE_NOOP("ChannelListenInterface", "按钮设置")},
    {"comprehensiveConfig", QT_TRANSLATE_NOOP("ChannelListenInterface", "综合设置")},
    {"rfradioConfig", QT_TRANSLATE_NOOP("ChannelListenInterface", "图传设置")},
    {"customConfig", QT_TRANSLATE_NOOP("ChannelListenInterface", "自定义设置")},
    {"HelpInformation", nullptr},
    {"returnButton", QT_TRANSLATE_NOOP("ChannelListenInterface", "返 回")},
    {"saveData", QT_TRANSLATE_NOOP("ChannelListenInterface", "写入数据")},
    {"readData", QT_TRANSLATE_NOOP("ChannelListenInterface", "读取数据")},
    {"saveConfigFile", QT_TRANSLATE_NOOP("ChannelListenInterface", "保存配置")},
    {"loadConfigFile", QT_TRANSLATE_NOOP("ChannelListenInterface", "加载配置")},
    {"factoryReset", QT_TRANSLATE_NOOP("ChannelListenInterface", "恢复出厂设置")},
};

// Keys of the action buttons; the write key is not Ctrl+W, which closes windows on
// some desktops. Each button's tooltip names its key.
struct ButtonKey
{
    // Index into buttonTable and m_buttons.
    int button;
    QKeySequence key;
};

// Save, Open and HelpContents are standard keys that Qt resolves for the running platform, so the
// application object must exist before this is called; construct() calls it while the hub is being
// built.
QList<ButtonKey> buttonKeys()
{
    return {{9, QKeySequence(QStringLiteral("Ctrl+Return"))},
            {10, QKeySequence(Qt::Key_F5)},
            {11, QKeySequence(QKeySequence::Save)},
            {12, QKeySequence(QKeySequence::Open)},
            {7, QKeySequence(QKeySequence::HelpContents)}};
}

constexpr int HelpButton = 7;
constexpr int ReturnButton = 8;
// From here to the end of the table the buttons belong to the bottom bar. construct() gives them
// shortcuts where buttonKeys() lists them but connects no click; code outside the hub can reach
// them through button().
constexpr int FirstAction = 9;
} // namespace

ChannelListenInterface::ChannelListenInterface(ParameterSet &data, QWidget *parent)
    : QWidget(parent), m_data(&data)
{
    construct();
}

// QWidget deletes the remaining children after this body has run. Deleting the tracker by hand
// takes it off the child list, so it is not deleted twice.
ChannelListenInterface::~ChannelListenInterface()
{
    // Before the pages go: the tracker looks at them from an event filter.
    delete m_editTracker;
}

// The steps depend on each other: pages read the loaded defaults, the navigation list and module
// page follow the fitted module, and trackEdits() comes last because it needs the page pointers
// and can lead to markChanged(), which uses m_buttons.
void ChannelListenInterface::construct()
{
    // 1. The model's names and defaults must be in place before the pages
    //    fill their selection lists.
    const ModelDefaults::Result loaded = ModelDefaults::load(*m_data, m_data->modelIndex);
    // A failed open is reported but does not stop construction; the pages are then built from what
    // the set holds.
    if (loaded.status == ModelDefaults::Result::OpenFailed) {
        Prompts::warning(this, ModelDefaults::fileName(m_data->modelIndex),
                         QStringLiteral("open file failed!"));
    }

    // 2. The four pages every model has; only the SBUS page starts visible.
    m_sbusConfig = new SbusConfig(*m_data, this);
    m_sbusHold = new SbusHold(*m_data, this);
    m_sbusHold->hide();
    m_buttonConfig = new ButtonConfig(*m_data, this);
    m_buttonConfig->hide();
    m_comprehensiveConfig = new ComprehensiveConfig(*m_data, this);
    m_comprehensiveConfig->hide();

    // 3. The 14 buttons; the module buttons only for the module that is fitted.
    const int module = m_data->m_module;
    for (int i = 0; i < 14; ++i) {
        auto *b = new QPushButton(this);
        b->setObjectName(QLatin1String(buttonTable[i].objectName));
        if (buttonTable[i].text) b->setText(tr(buttonTable[i].text));
        m_buttons[i] = b;
    }
    m_buttons[HelpButton]->setToolTip(tr("帮助"));
    m_buttons[HelpButton]->setAccessibleName(tr("帮助"));
    // Shortcuts are set after the texts because QPushButton::setText() replaces a button's
    // shortcut with the text's mnemonic, or clears it. A later setText() on one of these buttons
    // would lose its key; markChanged() touches just buttons 0 to 6, which have none.
    for (const ButtonKey &k : buttonKeys()) {
        QPushButton *b = m_buttons[k.button];
        const QKeySequence &key = k.key;
        b->setShortcut(key);
        // The help button has no text, so its tooltip must already be set at this point to supply
        // the name. The tooltip is then rewritten with the key, for example "读取数据 (F5)".
        const QString name = b->text().isEmpty() ? b->toolTip() : b->text().simplified();
        b->setToolTip(QStringLiteral("%1 (%2)").arg(name, key.toString(QKeySequence::NativeText)));
    }
    // layoutChildren() shows navigation buttons only if they are in m_navigation, so a module
    // button hidden here and left out of that list stays hidden.
    if (module != 1) m_buttons[RfRadio]->hide();
    if (module != 2) m_buttons[Custom]->hide();
    connect(m_buttons[Sbus1], &QPushButton::clicked, this,
            &ChannelListenInterface::on_sbus1Config_clicked);
    connect(m_buttons[Sbus2], &QPushButton::clicked, this,
            &ChannelListenInterface::on_sbus2Config_clicked);
    connect(m_buttons[Hold], &QPushButton::clicked, this,
            &ChannelListenInterface::on_holdConfig_clicked);
    connect(m_buttons[Button], &QPushButton::clicked, this,
            &ChannelListenInterface::on_buttonConfig_clicked);
    connect(m_buttons[Comprehensive], &QPushButton::clicked, this,
            &ChannelListenInterface::on_comprehensiveConfig_clicked);
    connect(m_buttons[RfRadio], &QPushButton::clicked, this,
            &ChannelListenInterface::on_rfRadioConfig_clicked);
    connect(m_buttons[Custom], &QPushButton::clicked, this,
            &ChannelListenInterface::on_customConfig_clicked);
    connect(m_buttons[HelpButton], &QPushButton::clicked, this,
            &ChannelListenInterface::on_helpInformation_clicked);
    connect(m_buttons[ReturnButton], &QPushButton::clicked, this,
            &ChannelListenInterface::on_channelListen_return_clicked);

    // 4. Scroll buttons and the navigation list.
    m_leftScaleButton = new QPushButton(this);
    m_leftScaleButton->setObjectName(QStringLiteral("leftScaleButton"));
    m_rightScaleButton = new QPushButton(this);
    m_rightScaleButton->setObjectName(QStringLiteral("rightScaleButton"));
    m_leftScaleButton->setToolTip(tr("向左滚动页面按钮"));
    m_leftScaleButton->setAccessibleName(m_leftScaleButton->toolTip());
    m_rightScaleButton->setToolTip(tr("向右滚动页面按钮"));
    m_rightScaleButton->setAccessibleName(m_rightScaleButton->toolTip());
    connect(m_leftScaleButton, &QPushButton::clicked, this,
            &ChannelListenInterface::on_leftScaleButton_clicked);
    connect(m_rightScaleButton, &QPushButton::clicked, this,
            &ChannelListenInterface::on_rightScaleButton_clicked);
    // Display order, also the order stepPage() follows. Without module 1 or 2 the list has six
    // entries, otherwise seven, with Help last.
    m_navigation = {Sbus1, Sbus2, Hold, Button, Comprehensive};
    if (module == 1)
        m_navigation.append(RfRadio);
    else if (module == 2)
        m_navigation.append(Custom);
    m_navigation.append(Help);

    // 5. The module page.
    if (module == 1) {
        // For other module values this pointer stays nullptr; page(), showPage() and the track
        // lambda all allow for that.
        m_rfRadioConfig = new RFRadioConfig(*m_data, this);
        m_rfRadioConfig->hide();
        m_buttons[RfRadio]->show();
    } else if (module == 2) {
        m_customConfig = new CustomConfig(*m_data, this);
        m_customConfig->hide();
        m_buttons[Custom]->show();
    }
    trackEdits();
}

// Registers the pages with both the tracker and the history under their page index, so it must run
// after all pages have been created.
void ChannelListenInterface::trackEdits()
{
    m_editTracker = new EditTracker(*m_data, this);
    m_editHistory = new EditHistory(*m_data, this);
    auto *sbus = static_cast<SbusConfig *>(m_sbusConfig);
    auto track = [this](int key, ParameterPage *page, std::function<bool()> shows = {}) {
        // The page of a module that is not fitted is skipped, so its key is not registered.
        if (!page) return;
        m_editTracker->track(key, page, shows);
        // The optional is dereferenced unchecked, so key must be a number pageFromNumber()
        // accepts.
        m_editHistory->track(*pageFromNumber(key), page, shows);
    };
    // One SBUS page serves keys 0 and 1. The predicate tells which of them the widgets stand for:
    // with currentOutput() at 1, key 1 is shown and key 0 is not.
    for (int k = 0; k < 2; ++k)
        track(k, sbus, [sbus, k] { return sbus->currentOutput() == k; });
    track(2, m_sbusHold);
    track(3, m_buttonConfig);
    track(4, m_comprehensiveConfig);
    track(5, m_rfRadioConfig);
    track(6, m_customConfig);
    connect(m_editTracker, &EditTracker::changedStateChanged, this,
            &ChannelListenInterface::markChanged);
    // Each act of the user on the page shown is one step; a page filled by
    // anything else starts its steps again.
    connect(m_editTracker, &EditTracker::acted, this, [this] {
        if (const std::optional<PageId> page = pageFromNumber(m_pageIndex))
            m_editHistory->capture(*page);
    });
    connect(m_editTracker, &EditTracker::settled, this, [this](int key) {
        if (const std::optional<PageId> page = pageFromNumber(key)) m_editHistory->rebase(*page);
    });
    addShortcuts();
}

void ChannelListenInterface::addShortcuts()
{
    struct Key
    {
        QKeySequence keys;
        std::function<void()> action;
    };
    // connect() stores its own copy of the action, so this local array may go out of scope
    // afterwards.
    const Key keys[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_Z), [this] { undoEdit(); }},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), [this] { undoEdit(true); }},
        {QKeySequence(Qt::CTRL | Qt::Key_Y), [this] { undoEdit(true); }},
        {QKeySequence(Qt::CTRL | Qt::Key_PageDown), [this] { stepPage(1); }},
        {QKeySequence(Qt::CTRL | Qt::Key_PageUp), [this] { stepPage(-1); }},
    };
    for (const Key &k : keys) {
        auto *shortcut = new QShortcut(k.keys, this);
        // The keys work while the focus is on the hub or one of its child widgets, not elsewhere
        // in the window.
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, k.action);
    }
}

// Acts on the page at m_pageIndex, and does nothing if that page has no stack. The order matters:
// capture the pending edit, move the stack, then refresh the tracker so that it sees the resulting
// values.
void ChannelListenInterface::undoEdit(bool redo)
{
    const std::optional<PageId> page = pageFromNumber(m_pageIndex);
    QUndoStack *stack = page ? m_editHistory->stack(*page) : nullptr;
    if (!stack) return;
    // A step not yet taken (a field still being left) counts first.
    m_editHistory->capture(*page);
    if (redo)
        stack->redo();
    else
        stack->undo();
    m_editTracker->refresh();
}

void ChannelListenInterface::revertPage(PageId page, const ParameterSet &from)
{
    m_editHistory->apply(page, from);
    // Cleared after the values are applied, so no older step can be undone on top of the reverted
    // page.
    if (QUndoStack *stack = m_editHistory->stack(page)) stack->clear();
    m_editTracker->refresh();
}

void ChannelListenInterface::stepPage(int direction)
{
    QList<Interface> pages;
    for (Interface entry : m_navigation)
        if (entry != Help) pages << entry;
    if (pages.isEmpty()) return;
    const int at = int(pages.indexOf(Interface(m_pageIndex)));
    const int n = int(pages.size());
    // The double modulo keeps the index in range for negative steps. With five pages, stepping
    // back from 0 gives -1 % 5 = -1, then (-1 + 5) % 5 = 4, the last page; stepping on from 4
    // gives 0. A current page missing from the list leads to the first one.
    const Interface next = pages[((at < 0 ? 0 : at + direction) % n + n) % n];
    // Going through click() keeps the navigated mode in force, since the slot calls requestPage().
    // It also works for a button that is scrolled out of view.
    if (next != m_pageIndex) m_buttons[next]->click();
}

QString ChannelListenInterface::caption(int pageIndex) const
{
    // Stopping at Custom also keeps out the help entry, whose text is nullptr.
    if (pageIndex < 0 || pageIndex > Custom) return QString::number(pageIndex);
    return tr(buttonTable[pageIndex].text);
}

// The caption is rebuilt from the table each time, so repeated calls do not pile up asterisks. The
// asterisk changes the button's width, and the update() at the end leads to a new layout.
void ChannelListenInterface::markChanged(int pageIndex, bool changed)
{
    if (pageIndex < 0 || pageIndex > Custom) return;
    QPushButton *b = m_buttons[pageIndex];
    b->setText(changed ? caption(pageIndex) + QStringLiteral(" *") : caption(pageIndex));
    b->setProperty("changed", changed);
    // A style sheet rule that depends on a dynamic property is evaluated again only when the
    // widget is repolished.
    b->style()->unpolish(b);
    b->style()->polish(b);
    update();
}

// Indices 0 and 1 return the same object, so comparing page pointers cannot tell the two SBUS
// outputs apart; use m_pageIndex for that.
ParameterPage *ChannelListenInterface::page(int pageIndex) const
{
    switch (pageIndex) {
    case 0:
    case 1:
        return m_sbusConfig;
    case 2:
        return m_sbusHold;
    case 3:
        return m_buttonConfig;
    case 4:
        return m_comprehensiveConfig;
    case 5:
        return m_rfRadioConfig;
    case 6:
        return m_customConfig;
    default:
        return nullptr;
    }
}

QPushButton *ChannelListenInterface::button(const QString &objectName) const
{
    // The search stops at direct children, so a button of the same name inside a page is not
    // found.
    return findChild<QPushButton *>(objectName, Qt::FindDirectChildrenOnly);
}

HelpWidget *ChannelListenInterface::helpWidget() const
{
    // Both conditions count: the flag drops when the window reports through slot_helpWidget(), the
    // QPointer becomes null when the object is deleted.
    return m_helpWidgetOpen ? m_helpWidget.data() : nullptr;
}

// --- Page switching -----------------------------------------------------------

void ChannelListenInterface::showPage(int pageIndex)
{
    qCDebug(lcHub) << "page" << pageIndex << (page(pageIndex) ? "" : "(not available)");
    m_pageIndex = pageIndex;
    ParameterPage *current = page(pageIndex);
    for (ParameterPage *p : {m_sbusConfig, m_sbusHold, m_buttonConfig, m_comprehensiveConfig,
                             m_rfRadioConfig, m_customConfig})
        if (p && p != current) p->hide();
    if (current) current->show();
    update();
}

void ChannelListenInterface::requestPage(PageId page)
{
    if (m_navigated)
        emit pageRequested(page);
    else
        goTo(page);
}

void ChannelListenInterface::goTo(PageId page)
{
    // The SBUS page shows the set's values for the output it now serves.
    if (page == PageId::Sbus1 || page == PageId::Sbus2) {
        const int output = page == PageId::Sbus1 ? 0 : 1;
        // Done before showPage(), so the shared page already holds the right output when it
        // appears. The output number doubles as the tracker key: Sbus2 gives 1 for both calls.
        static_cast<SbusConfig *>(m_sbusConfig)->showSbus(output);
        m_editTracker->settle(output);
    }
    showPage(pageNumber(page));
}

void ChannelListenInterface::on_sbus1Config_clicked()
{
    requestPage(PageId::Sbus1);
}

void ChannelListenInterface::on_sbus2Config_clicked()
{
    requestPage(PageId::Sbus2);
}

void ChannelListenInterface::on_holdConfig_clicked()
{
    requestPage(PageId::Hold);
}

void ChannelListenInterface::on_buttonConfig_clicked()
{
    requestPage(PageId::Button);
}

void ChannelListenInterface::on_comprehensiveConfig_clicked()
{
    requestPage(PageId::Comprehensive);
}

void ChannelListenInterface::on_rfRadioConfig_clicked()
{
    requestPage(PageId::RadioModule);
}

void ChannelListenInterface::on_customConfig_clicked()
{
    requestPage(PageId::Accessory);
}

void ChannelListenInterface::on_channelListen_return_clicked()
{
    if (m_navigated)
        emit modelViewRequested();
    else
        leaveForModelView();
}

// The hub is hidden before the signal goes out, so directly connected receivers find it out of the
// way. m_pageIndex is kept; only the scroll offset starts again.
void ChannelListenInterface::leaveForModelView()
{
    hide();
    m_scrollOffset = 0;
    emit signal_showModelView();
}

// --- Help window --------------------------------------------------------------

void ChannelListenInterface::on_helpInformation_clicked()
{
    if (m_helpWidgetOpen && m_helpWidget) {
        // Raise the open window instead of opening a second one.
        m_helpWidget->setWindowFlags(m_helpWidget->windowFlags() | Qt::WindowStaysOnTopHint);
        // setWindowFlags() hides a widget, so it has to be shown again here.
        m_helpWidget->showNormal();
        return;
    }
    m_helpWidget = new HelpWidget(this);
    connect(m_helpWidget, &HelpWidget::signal_helpWidget, this,
            &ChannelListenInterface::slot_helpWidget);
    m_helpWidgetOpen = true;
    m_helpWidget->show();
}

// Clears the flag and leaves the pointer alone; the next click on help then creates a new window.
void ChannelListenInterface::slot_helpWidget()
{
    m_helpWidgetOpen = false;
}

// --- Scrolling ------------------------------------------------------------------

void ChannelListenInterface::on_leftScaleButton_clicked()
{
    if (m_scrollOffset > 0) {
        --m_scrollOffset;
        update();
    }
}

void ChannelListenInterface::on_rightScaleButton_clicked()
{
    // The offset counts entries, not pixels. Stopping at size - 1 keeps the last entry in the bar:
    // six entries allow offsets 0 to 5.
    if (m_scrollOffset < m_navigation.size() - 1) {
        ++m_scrollOffset;
        update();
    }
}

// --- Painting and layout --------------------------------------------------------

int ChannelListenInterface::textWidth(const QString &text) const
{
    // Measured in normal weight whatever page is current, so the buttons do not shift when the
    // bold caption moves.
    QFont f = font();
    f.setBold(false);
    return QFontMetrics(f).horizontalAdvance(text);
}

// Layout is done here as well as drawing, so code that changes something the geometry depends on
// must call update(). Sizes scale with the height: h = 800 gives u = 40 and bands of 60 pixels at
// top and bottom.
void ChannelListenInterface::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Lets the style sheet's background show on this plain widget.
    QStyleOption option;
    option.initFrom(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);

    const int w = width();
    const int h = height();
    const int u = h / 20;
    const int band = 3 * u / 2;
    painter.setPen(QPen(Palette::Outline, 3));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(0, 0, w, h);
    painter.drawRect(0, 0, w, band);
    painter.drawRect(0, h - band, w, band);

    layoutChildren();
}

void ChannelListenInterface::layoutChildren()
{
    const int w = width();
    const int h = height();
    const int u = h / 20;
    const int band = 3 * u / 2;

    // The current page's button in bold white, the others normal and black.
    // The "current" property lets the style sheet give it its own background.
    for (int i = 0; i < 14; ++i) {
        QPushButton *b = m_buttons[i];
        const bool current = i == m_pageIndex;
        QFont f = font();
        f.setBold(current);
        b->setFont(f);
        QPalette pal = b->palette();
        pal.setColor(QPalette::ButtonText, current ? Qt::white : Qt::black);
        b->setPalette(pal);
        // This runs on each paint, so the style is reapplied only for buttons whose state really
        // changed.
        if (b->property("current").toBool() != current) {
            b->setProperty("current", current);
            b->style()->unpolish(b);
            b->style()->polish(b);
        }
    }

    const int half = u / 2;
    m_leftScaleButton->setGeometry(5, 10, half, u);
    m_leftScaleButton->show();
    const int b = qMax(w / 8, int(1.5 * textWidth(m_buttons[HelpButton]->text())));
    m_buttons[ReturnButton]->setGeometry(w - b - 5, 10, b, u);
    m_rightScaleButton->setGeometry(w - half - b - 10, 10, half, u);
    m_rightScaleButton->show();
    // What remains for the navigation entries. With w = 1600, u = 40 and b = 200 it is 1600 - 200
    // - 40 - 25 = 1335.
    m_availableWidth = w - b - u - 25;

    int sum = 0;
    bool full = false;
    for (int pos = 0; pos < m_navigation.size(); ++pos) {
        const Interface entry = m_navigation.at(pos);
        QPushButton *button = m_buttons[entry];
        // Entries before the scroll offset are hidden without adding to sum. Once one entry does
        // not fit, all later ones are hidden too, even narrower ones, so the bar shows an unbroken
        // run.
        if (pos < m_scrollOffset || full) {
            button->hide();
            continue;
        }
        // Help has no text to measure and gets a square of side u.
        const int width = entry == Help ? u : int(1.2 * textWidth(button->text()));
        const int before = sum;
        sum += width;
        if (sum >= m_availableWidth) {
            full = true;
            button->hide();
            continue;
        }
        // before is the width of the entries already placed, and each position adds a 5 pixel gap.
        // With half = 20 the first shown entry sits at 20 + 10 = 30; if it is 100 wide, the next
        // starts at 20 + 15 + 100 = 135.
        button->setGeometry(half + 5 * (pos - m_scrollOffset + 2) + before, 10, width, u);
        button->show();
    }

    int x = 15;
    for (int i = FirstAction; i < 14; ++i) {
        const int width = int(1.2 * textWidth(m_buttons[i]->text()));
        m_buttons[i]->setGeometry(x, h - band + 10, width, u);
        x += width + 5;
    }

    if (ParameterPage *current = page(m_pageIndex)) {
        // The page fills the space between the bands: for h = 800 it starts at 60 and is 800 - 120
        // = 680 high. Only the current page is resized; another gets its geometry when it is shown
        // and the hub repaints.
        current->setGeometry(0, band, w, h - 3 * u);
        current->setFont(font());
    }
}

bool ChannelListenInterface::focusNextPrevChild(bool next)
{
    // Navigation bar, the page, the action bar; round again from the end, since the
    // hub is all the window shows.
    return FocusOrder::moveFocus(this, next, true) || QWidget::focusNextPrevChild(next);
}

void ChannelListenInterface::closeEvent(QCloseEvent *event)
{
    // Sent while the hub is still intact. deleteLater() defers the deletion to the event loop, so
    // passing the event on to QWidget afterwards is still valid.
    emit signal_closeEvent();
    deleteLater();
    QWidget::closeEvent(event);
}
