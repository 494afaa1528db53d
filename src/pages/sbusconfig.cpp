// SPDX-License-Identifier: GPL-3.0-or-later
#include "sbusconfig.h"

#include "data/channelrange.h"
#include "data/parameterfile.h"
#include "data/sbuscodec.h"
#include "widgets/mcalculator.h" // mspinbox.h needs the complete type
#include "widgets/accessiblename.h"
#include "widgets/mspinbox.h"
#include "widgets/palette.h"
#include "widgets/phaseswitch.h"

#include <QComboBox>
#include <QEvent>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {
// Works on its own copy of the font. Qt reports a point size of -1 for a font sized in pixels, so
// the test leaves such a font at its size; a 12 pt font becomes 10 pt.
QFont smaller(QFont f, bool bold)
{
    if (f.pointSizeF() > 2) f.setPointSizeF(f.pointSizeF() - 2);
    f.setBold(bold);
    return f;
}

MSpinBox *spinBox(QWidget *parent, double min, double max, bool check)
{
    auto *box = new MSpinBox(parent);
    box->setMinValue(min);
    box->setMaxValue(max);
    box->setDecimal(0);
    box->setCheckEnable(check);
    box->setCurrentValue(0);
    box->setMouseTracking(true);
    return box;
}

// Truncates toward zero, as the handset expects whole numbers.
int whole(double v)
{
    return int(v);
}
} // namespace

// Sbus1 matches the initial m_output of 0. From then on pageId() follows m_output, so one page
// answers for both outputs.
SbusConfig::SbusConfig(ParameterSet &data, QWidget *parent) : SetPage(data, PageId::Sbus1, parent)
{
    build();
}

void SbusConfig::build()
{
    // The rows are built completely before the mapping names go in, because filling a combo
    // already runs updateNoneBox() for its row, which needs the row's last editor.
    for (int c = 0; c < 16; ++c) {
        Row &r = m_rows[c];
        r.phase = new PhaseSwitch(this);
        r.phase->setIndex(0);
        r.fineTuning = spinBox(this, -125, 125, false);
        r.leftTrip = spinBox(this, 0, ChannelRange::Max, false);
        r.rightTrip = spinBox(this, 0, ChannelRange::Max, false);
        r.failsafe = spinBox(this, ChannelRange::Min, ChannelRange::Max, true);
        r.map = new QComboBox(this);
        r.map->setView(new QListView(r.map));
        r.noneValue = spinBox(this, -100, 100, false);
        r.noneValue->hide();
        // Not tied to the next paint: the none value box follows the choice at once.
        connect(r.map, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                [this, c] { updateNoneBox(c); });
    }
    for (Row &r : m_rows) {
        // Adding names to an empty combo makes Qt select entry 0 and emit currentIndexChanged.
        // That choice is provisional until loadWidgets() sets the stored one.
        r.map->clear();
        r.map->addItems(m_data.channelMapNames);
    }
    applyFonts();
    // Has to follow the filling of the combos: the stored mapping is checked against count(), so
    // with an empty list no source could be selected.
    loadWidgets();
    nameControls();
}

void SbusConfig::nameControls()
{
    // The row's label and the column's title, as the table shows them.
    for (int c = 0; c < 16; ++c) {
        const Row &r = m_rows[c];
        // Two digits padded with zero: c = 0 gives "CH01:", c = 15 gives "CH16:". paintEvent()
        // builds its row labels with the same format.
        const QString channel = tr("CH%1:").arg(c + 1, 2, 10, QLatin1Char('0'));
        AccessibleName::set(r.phase, {channel, tr("舵机相位")});
        AccessibleName::set(r.fineTuning, {channel, tr("中点微调")});
        AccessibleName::set(r.leftTrip, {channel, tr("左行程")});
        AccessibleName::set(r.rightTrip, {channel, tr("右行程")});
        AccessibleName::set(r.failsafe, {channel, tr("失控保护")});
        AccessibleName::set(r.map, {channel, tr("通道映射")});
        AccessibleName::set(r.noneValue, {channel, tr("无信号值")});
    }
}

// Sizes are derived from the page's font on every call, so repeated calls do not shrink the text
// further. The combo's popup list is a widget of its own and is given the font separately.
void SbusConfig::applyFonts()
{
    const QFont normal = smaller(font(), false);
    const QFont bold = smaller(font(), true);
    for (Row &r : m_rows) {
        for (QWidget *w : {static_cast<QWidget *>(r.phase), static_cast<QWidget *>(r.fineTuning),
                           static_cast<QWidget *>(r.leftTrip), static_cast<QWidget *>(r.rightTrip),
                           static_cast<QWidget *>(r.failsafe), static_cast<QWidget *>(r.noneValue)})
            w->setFont(normal);
        r.map->setFont(bold);
        r.map->view()->setFont(bold);
    }
}

void SbusConfig::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange) applyFonts();
    ParameterPage::changeEvent(event);
}

// Reloading overwrites what is in the widgets, so edits of the output being left must have been
// stored with storeShown() before. showParameters() comes through here too, with the current
// output.
void SbusConfig::showSbus(int output)
{
    // m_output indexes the two halves of the parameter arrays, so it must stay 0 or 1.
    if (output != 0 && output != 1) return;
    m_output = output;
    loadWidgets();
    update();
}

void SbusConfig::loadWidgets()
{
    const int k = m_output;
    for (int c = 0; c < 16; ++c) {
        Row &r = m_rows[c];
        r.phase->setIndex(m_data.phase[k][c] != 0 ? 1 : 0);
        r.fineTuning->setCurrentValue(m_data.fineTuning[k][c]);
        r.leftTrip->setCurrentValue(m_data.leftTrip[k][c]);
        r.rightTrip->setCurrentValue(m_data.rightTrip[k][c]);
        // The failsafe is stored as a magnitude plus a sign flag, with one reserved magnitude for
        // "off". A value of 30 with state 1 shows as -30, with state 0 as 30; "off" unticks the
        // box and shows 0.
        if (m_data.safeProtectionValue[k][c] == SbusCodec::FailsafeOff) {
            r.failsafe->setChecked(false);
            r.failsafe->setCurrentValue(0);
        } else {
            const int v = m_data.safeProtectionValue[k][c];
            r.failsafe->setChecked(true);
            r.failsafe->setCurrentValue(m_data.safeProtectionState[k][c] == 1 ? -v : v);
        }
        // MapNone stands for the last entry of the list, other values are the entry's index. A
        // value outside the list selects nothing (-1), which storeShown() recognises and leaves
        // alone.
        const int map = m_data.channelMap[k][c];
        if (map == SbusCodec::MapNone)
            r.map->setCurrentIndex(r.map->count() - 1);
        else
            r.map->setCurrentIndex(map >= 0 && map < r.map->count() ? map : -1);
        r.noneValue->setCurrentValue(m_data.noneValue[k][c]);
        // Called directly because the combo emits no signal when its index stays the same.
        updateNoneBox(c);
    }
}

// Goes by the entry's text, while loadWidgets() and storeShown() go by the last position. The two
// agree only as long as channelMapNames ends with "NONE". A combo without an entry has empty text
// and hides the box.
void SbusConfig::updateNoneBox(int channel)
{
    Row &r = m_rows[channel];
    r.noneValue->setVisible(r.map->currentText() == QLatin1String("NONE"));
}

// Both kinds of reply are decoded into the shared set and then reloaded, which replaces unsaved
// edits of the output shown. Other codes leave the widgets as they are.
void SbusConfig::slot_information(CodeID code, QByteArray data)
{
    if (code == CodeID::TuningData)
        SbusCodec::decodeTuning(data, m_data);
    else if (code == CodeID::NoneValues)
        SbusCodec::decodeNoneValues(data, m_data);
    else
        return;
    // Rejected replies reload too: the page always shows what the set holds.
    loadWidgets();
    update();
}

void SbusConfig::storeShown(ParameterSet &d)
{
    // The other output shows what the set holds: switching outputs reloads it.
    const int k = m_output;
    for (int c = 0; c < 16; ++c) {
        const Row &r = m_rows[c];
        d.fineTuning[k][c] = whole(r.fineTuning->currentValue());
        d.leftTrip[k][c] = whole(r.leftTrip->currentValue());
        d.rightTrip[k][c] = whole(r.rightTrip->currentValue());
        // The reverse of loadWidgets(): -30 is split into state 1 and value 30, while 0 and above
        // get state 0. An unticked box stores the reserved "off" value whatever number it
        // displays.
        if (r.failsafe->checked()) {
            const int x = whole(r.failsafe->currentValue());
            d.safeProtectionState[k][c] = x < 0 ? 1 : 0;
            d.safeProtectionValue[k][c] = x < 0 ? -x : x;
        } else {
            d.safeProtectionState[k][c] = 0;
            d.safeProtectionValue[k][c] = SbusCodec::FailsafeOff;
        }
        d.phase[k][c] = r.phase->index() != 0 ? 1 : 0;
        // A combo without a current entry shows a source this list does not name; the
        // handset's value stays as it came rather than going out as 0xFF.
        const int index = r.map->currentIndex();
        if (index >= 0)
            d.channelMap[k][c] = index == r.map->count() - 1 ? SbusCodec::MapNone : index;
        // Stored even while the box is hidden, so the number survives a mapping other than "NONE".
        d.noneValue[k][c] = whole(r.noneValue->currentValue());
    }
}

// --- Table ----------------------------------------------------------------------

SbusConfig::Geometry SbusConfig::geometry() const
{
    // Seventeen equal bands: the title row and sixteen channels. Integer division leaves up to 16
    // px unused at the bottom.
    Geometry g;
    g.h = height() / 17;
    g.w = (width() - 90) / 9;
    const int w = g.w;
    // For a page 990 px wide w is 100, the columns start at 5, 120, 235, 350, 565 and 740, and the
    // last one ends at 980.
    const int left[6] = {5, w + 20, 2 * w + 35, 3 * w + 50, 5 * w + 65, 6 * w + 80 + 3 * w / 5};
    // The failsafe and setting columns are 8w/5 and 12w/5 wide, so that each
    // column ends 15 px before the next begins like the others do, and the
    // last one ends inside the page (wider ones cover the failsafe box's plus
    // button with the mapping combo and push the last title off the page).
    const int width[6] = {w, w, w, 2 * w, 8 * w / 5, 12 * w / 5};
    std::copy(std::begin(left), std::end(left), g.left);
    std::copy(std::begin(width), std::end(width), g.width);
    return g;
}

void SbusConfig::layoutChildren()
{
    const Geometry g = geometry();
    const int w = g.w, h = g.h;
    // Every editor sits on its cell's bottom inset of 5 px, flush with the top.
    auto cell = [h](int x, int y, int width) {
        // Small windows make these sizes negative, so they are cut off at zero.
        return QRect(x, y, qMax(0, width), qMax(0, h - 5));
    };
    for (int c = 0; c < 16; ++c) {
        const int y = 5 + (c + 1) * h;
        // Takes the full row height, including the gap below the editors, so the click areas of
        // neighbouring rows meet without overlapping.
        m_rowRects[c] = QRect(5, y, width(), h);
        Row &r = m_rows[c];
        r.phase->setGeometry(cell(g.left[1] + 20, y, g.width[1] - 40));
        r.fineTuning->setGeometry(cell(g.left[2] + 15, y, g.width[2] - 30));
        // Both travel boxes share one double column. With w = 100 they span 365 to 443 and 457 to
        // 535 inside 350 to 550.
        r.leftTrip->setGeometry(cell(g.left[3] + 15, y, w - 22));
        r.rightTrip->setGeometry(cell(g.left[3] + w + 7, y, w - 22));
        r.failsafe->setGeometry(cell(g.left[4] + 15, y, g.width[4] - 30));
        // The first quarter unit of this column is kept for the painted " To :". With w = 100 the
        // combo spans 780 to 850 and the none value box 865 to 950.
        r.map->setGeometry(cell(g.left[5] + w / 4 + 15, y, w - 30));
        r.noneValue->setGeometry(cell(7 * w + 80 + 3 * w / 5 + w / 4, y, w - 15));
    }
}

void SbusConfig::resizeEvent(QResizeEvent *event)
{
    layoutChildren();
    ParameterPage::resizeEvent(event);
}

void SbusConfig::paintEvent(QPaintEvent *)
{
    // Brings editors and row rectangles in line with the geometry painted below. Repeating it is
    // harmless, as Qt ignores an unchanged geometry or visibility.
    layoutChildren();
    for (int c = 0; c < 16; ++c)
        updateNoneBox(c);

    const Geometry g = geometry();
    const int w = g.w, h = g.h;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    // Painted first and translucent, so that frames, lines and labels stay readable on top of it.
    if (m_selectedRow >= 0) {
        QColor fill = Palette::Accent;
        fill.setAlpha(80);
        p.fillRect(QRect(0, m_rowRects[m_selectedRow].y(), width(), h), fill);
    }

    // Only marked for translation here; tr() looks them up at each paint, so the static array does
    // not fix a language.
    static const char *const titles[6] = {QT_TR_NOOP("通道"),     QT_TR_NOOP("舵机相位"),
                                          QT_TR_NOOP("中点微调"), QT_TR_NOOP("舵机行程量"),
                                          QT_TR_NOOP("失控保护"), QT_TR_NOOP("设置")};
    const QFont titleFont = smaller(font(), false);
    for (int i = 0; i < 6; ++i) {
        p.setPen(Palette::Outline);
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRect(g.left[i], 5, g.width[i], 17 * h), 3, 3);
        const QRect title = QRect(g.left[i], 5, g.width[i], h).adjusted(3, 3, -3, -3);
        p.fillRect(title, Palette::Accent);
        p.setPen(Qt::white);
        p.setFont(titleFont);
        p.drawText(title, Qt::AlignCenter, tr(titles[i]));
    }

    p.setPen(QPen(Palette::Outline, 1));
    // Fifteen lines part the sixteen rows. The edge below the titles (r = 1) and the bottom of the
    // table (r = 17) get none.
    for (int r = 2; r <= 16; ++r)
        p.drawLine(5, 5 + r * h, 9 * (w + 10), 5 + r * h);

    QFont labelFont = font();
    labelFont.setBold(false);
    p.setFont(labelFont);
    p.setPen(Palette::Outline);
    const QString to = tr(" To :");
    for (int c = 0; c < 16; ++c) {
        const int y = 5 + (c + 1) * h;
        p.drawText(QRect(g.left[0], y, g.width[0], h), Qt::AlignCenter,
                   tr("CH%1:").arg(c + 1, 2, 10, QLatin1Char('0')));
        p.drawText(QRect(g.left[5], y, w / 4, h), Qt::AlignCenter, to);
    }
}

void SbusConfig::mouseReleaseEvent(QMouseEvent *event)
{
    // A release outside the rows, such as on the titles, keeps the previous selection, and a
    // second click on a row does not clear it.
    for (int c = 0; c < 16; ++c) {
        if (m_rowRects[c].contains(event->pos())) {
            m_selectedRow = c;
            update();
            break;
        }
    }
    ParameterPage::mouseReleaseEvent(event);
}
