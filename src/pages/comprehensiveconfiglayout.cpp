// SPDX-License-Identifier: GPL-3.0-or-later
// ComprehensiveConfig: sections, layout and painting.
#include "comprehensiveconfig.h"

#include "widgets/accessiblename.h"
#include "widgets/mcalculator.h" // mspinbox.h needs the complete type
#include "widgets/mcheckbox.h"
#include "widgets/mspinbox.h"
#include "widgets/palette.h"
#include "widgets/phaseswitch.h"
#include "widgets/sbuschannel.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QPainter>
#include <QPushButton>

// --- Sections ----------------------------------------------------------------------------

void ComprehensiveConfig::on_dropDownButton_0_clicked()
{
    toggleSection(Hid);
}
void ComprehensiveConfig::on_dropDownButton_1_clicked()
{
    toggleSection(Throttle);
}
void ComprehensiveConfig::on_dropDownButton_2_clicked()
{
    toggleSection(Buzzer);
}
void ComprehensiveConfig::on_dropDownButton_3_clicked()
{
    toggleSection(Baud);
}
void ComprehensiveConfig::on_dropDownButton_4_clicked()
{
    toggleSection(Output);
}
void ComprehensiveConfig::on_dropDownButton_5_clicked()
{
    toggleSection(About);
}

// Decides which controls are shown and hidden with a section. A control added to a section must be
// listed here too, or it stays visible when the section closes. A number outside the enum gives an
// empty list.
QList<QWidget *> ComprehensiveConfig::sectionWidgets(int section) const
{
    QList<QWidget *> w;
    switch (section) {
    case Hid:
        for (QComboBox *c : m_hidCombos)
            w << c;
        w << m_hidMode;
        break;
    case Throttle:
        w << m_throttle << m_holdValue << m_recoverySpeed << m_holdSpeed << m_throttleBar;
        for (MCheckBox *b : m_throttleGears)
            w << b;
        break;
    case Buzzer:
        w << m_idleAlarm << m_lowVoltage;
        break;
    case Baud:
        w << m_baud;
        break;
    case Output:
        for (int k = 0; k < 2; ++k)
            w << m_outputs[k] << m_priorities[k] << m_versions[k][0] << m_versions[k][1];
        w << m_externalInput << m_control;
        for (MCheckBox *b : m_controlGears)
            w << b;
        for (MCheckBox *b : m_controlFlags)
            w << b;
        break;
    case About:
        w << m_search;
        break;
    default:
        break;
    }
    return w;
}

// The external input switch needs both an open section and a model that has the row: with
// modelIndex 3, opening the SBUS section shows the other controls but not this one.
void ComprehensiveConfig::setSectionVisible(int section, bool visible)
{
    for (QWidget *w : sectionWidgets(section))
        w->setVisible(visible && (w != m_externalInput || hasExternalInput()));
}

// --- Layout and painting ---------------------------------------------------------------------

namespace {
constexpr int RowHeight = 40;
constexpr int LabelX = 30;
// Equals LabelX + Cell (30 + 200), so controls start where the label column ends; the three belong
// together when one is changed.
constexpr int CellX = 230;
constexpr int Cell = 200;
constexpr int SectionGap = 10; // below a header or a section's content

// Indexed by axis like m_hidCombos. The context is spelled out because the table stands outside
// the class, and tr() in the class methods looks the texts up under that name.
const char *const hidAxisLabels[8] = {
    QT_TRANSLATE_NOOP("ComprehensiveConfig", "X轴"),
    QT_TRANSLATE_NOOP("ComprehensiveConfig", "Y轴"),
    QT_TRANSLATE_NOOP("ComprehensiveConfig", "Z轴"),
    QT_TRANSLATE_NOOP("ComprehensiveConfig", "X旋转"),
    QT_TRANSLATE_NOOP("ComprehensiveConfig", "Y旋转"),
    QT_TRANSLATE_NOOP("ComprehensiveConfig", "Z旋转"),
    QT_TRANSLATE_NOOP("ComprehensiveConfig", "滑块"),
    QT_TRANSLATE_NOOP("ComprehensiveConfig", "拔号"),
};

// Painting uses content coordinates, but child widgets sit in the page's own, so they are moved up
// by the scroll offset: content y 300 at offset 100 becomes widget y 200.
struct Placer
{
    int offset;
    void operator()(QWidget *w, const QRect &contentRect) const
    {
        w->setGeometry(contentRect.translated(0, -offset));
    }
};

// Shrinks a cell by dx on the left and right and by dy above and below: x 230, y 50, width 200
// with insets 20 and 2 gives a rectangle at 250, 52 of 160 by 36.
QRect cell(int x, int y, int width, int dx, int dy)
{
    return QRect(x + dx, y + dy, width - 2 * dx, RowHeight - 2 * dy);
}

// Measures in the painter's current font, so it gives the painted width only after layoutContent()
// has set that font.
int textWidth(const QPainter &p, const QString &text)
{
    return QFontMetrics(p.font()).horizontalAdvance(text);
}
} // namespace

// Leaves the pen white, so outlines must be drawn before the labels or set their own pen again.
// The align argument carries the horizontal part; vertical centring is added here.
void ComprehensiveConfig::label(QPainter &p, const QRect &r, const QString &text, int align)
{
    p.setPen(Qt::white);
    p.drawText(r, align | Qt::AlignVCenter, text);
    notePaintedText(r, text);
}

// Runs last in build(), as the controls must exist by then. The texts repeat those given to
// label() and addSection() letter for letter, so that both find the same translation; a changed
// label has to be changed here too.
void ComprehensiveConfig::nameControls()
{
    using AccessibleName::set;
    for (int i = 0; i < 8; ++i)
        set(m_hidCombos[i], {tr(hidAxisLabels[i])});
    set(m_hidMode, {tr("HID模式")});

    const QString throttle = tr("  油门保持");
    set(m_throttle, {throttle, tr("控制开关 : ")});
    // Gear boxes carry bare numbers, and so do those of the SBUS control switch, so the section's
    // title goes in front to tell them apart.
    for (int g = 0; g < 3; ++g)
        set(m_throttleGears[g], {throttle, QString::number(g)});
    set(m_holdValue, {tr("油门保持值 : ")});
    set(m_recoverySpeed, {tr("恢复速度(S) : ")});
    set(m_holdSpeed, {tr("保持速度(S) : ")});
    set(m_throttleBar, {tr("油门  ")});

    set(m_idleAlarm, {tr("空闲报警 : ")});
    set(m_lowVoltage, {tr("低压报警 : ")});
    set(m_baud, {tr("波特率 : ")});
    // The button has no text of its own, so its tooltip also serves as its name.
    m_search->setToolTip(tr("刷新设备信息"));
    set(m_search, {m_search->toolTip()});

    for (int k = 0; k < 2; ++k) {
        const QString output = k == 0 ? tr("SBUS1 优先级和协议 : ") : tr("SBUS2 优先级和协议 : ");
        set(m_priorities[k], {output});
        // Both outputs have boxes reading V1.0 and V2.0; the output's label in front tells which
        // one is meant.
        for (int v = 0; v < 2; ++v)
            set(m_versions[k][v], {output, m_versions[k][v]->text()});
    }
    set(m_externalInput, {tr("外部Sbus输入 : ")});
    const QString control = tr("SBUS 控制开关 : ");
    set(m_control, {control});
    for (int g = 0; g < 3; ++g)
        set(m_controlGears[g], {control, QString::number(g)});
}

// Paints the labels and places the widgets in one pass, so both follow the same y. A closed
// section takes up HeaderHeight + SectionGap, an open one its content and a further gap as well.
// The result is the y below the last section.
int ComprehensiveConfig::layoutContent(QPainter &painter)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QFont f = font();
    f.setBold(false);
    painter.setFont(f);

    // Cleared first, since only layoutBuzzer() and layoutBaud() set them again; a closed section
    // thus leaves an empty area, which showText() does not repaint.
    m_batteryTextArea = m_signalTextArea = QRect();
    int y = 10;
    for (int s = 0; s < 6; ++s) {
        placeHeader(s, y);
        y += HeaderHeight + SectionGap;
        const bool open = isSectionOpen(s);
        if (open) y = layoutSection(s, painter, y) + SectionGap;
        // Comes after the layout, so that the widgets of a section just opened already have their
        // places when they appear.
        setSectionVisible(s, open);
    }
    return y;
}

int ComprehensiveConfig::layoutSection(int section, QPainter &p, int y)
{
    switch (section) {
    case Hid:
        return layoutHid(p, y);
    case Throttle:
        return layoutThrottle(p, y);
    case Buzzer:
        return layoutBuzzer(p, y);
    case Baud:
        return layoutBaud(p, y);
    case Output:
        return layoutOutput(p, y);
    default:
        // About, and also the fallback for a number outside the enum.
        return layoutAbout(p, y);
    }
}

int ComprehensiveConfig::layoutHid(QPainter &p, int y)
{
    const Placer place{scrollOffset()};
    // 800 is four columns of Cell: label, combo, label, combo. The grid is drawn before the labels
    // change the pen.
    const QRect table(LabelX, y, 800, 4 * RowHeight);
    p.setPen(QPen(Palette::Outline, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(table, 3, 3);
    for (int r = 1; r < 4; ++r)
        p.drawLine(table.left(), y + r * RowHeight, table.right(), y + r * RowHeight);
    for (int c = 1; c < 4; ++c)
        p.drawLine(LabelX + c * Cell, y, LabelX + c * Cell, table.bottom());
    // Row r holds axis r on the left and axis r + 3 (the rotations, then the dial) on the right.
    const int order[4][2] = {{0, 3}, {1, 4}, {2, 5}, {6, 7}};
    for (int r = 0; r < 4; ++r) {
        const int ry = y + r * RowHeight;
        for (int side = 0; side < 2; ++side) {
            const int axis = order[r][side];
            // Side 0 has its label at x 30 and its combo cell at 230, side 1 at 430 and 630.
            const int x = LabelX + side * 2 * Cell;
            label(p, QRect(x, ry, Cell, RowHeight), tr(hidAxisLabels[axis]), Qt::AlignHCenter);
            place(m_hidCombos[axis], cell(x + Cell, ry, Cell, 20, 5));
        }
    }
    // At least as wide as its longest entry beside the arrow, in either language.
    const int modeWidth =
        qMax(int(1.25 * textWidth(p, tr("HID游戏手柄 "))), m_hidMode->sizeHint().width());
    // Stands outside the table, level with its first row: the right edge is 30 + 800 - 1 = 829, so
    // the combo starts at 839.
    place(m_hidMode, QRect(table.right() + 10, y + 2, modeWidth, RowHeight - 4));
    // QRect::bottom() is top + height - 1: a table at y 50 with four rows ends at 209.
    return table.bottom();
}

int ComprehensiveConfig::layoutThrottle(QPainter &p, int y)
{
    const Placer place{scrollOffset()};
    label(p, QRect(LabelX, y, Cell, RowHeight), tr("控制开关 : "));
    place(m_throttle, cell(CellX, y, Cell, 20, 2));
    // Boxes are 110 wide, which leaves 20 between one and the next.
    const int gearX[3] = {530, 660, 790};
    for (int g = 0; g < 3; ++g)
        place(m_throttleGears[g], QRect(gearX[g], y + 5, 110, RowHeight - 10));
    y += RowHeight;
    // Rows and boxes run in parallel, so a label and its control must keep the same position in
    // both. The texts are only marked here and translated by tr() in the loop.
    const char *const rows[3] = {QT_TR_NOOP("油门保持值 : "), QT_TR_NOOP("恢复速度(S) : "),
                                 QT_TR_NOOP("保持速度(S) : ")};
    MSpinBox *const boxes[3] = {m_holdValue, m_recoverySpeed, m_holdSpeed};
    for (int r = 0; r < 3; ++r) {
        label(p, QRect(LabelX, y, Cell, RowHeight), tr(rows[r]));
        place(boxes[r], cell(CellX, y, Cell, 20, 2));
        y += RowHeight;
    }
    y += 20;
    label(p, QRect(LabelX, y, Cell, RowHeight), tr("油门  "), Qt::AlignRight);
    place(m_throttleBar, QRect(CellX, y, 400, RowHeight));
    return y + RowHeight;
}

int ComprehensiveConfig::layoutBuzzer(QPainter &p, int y)
{
    const Placer place{scrollOffset()};
    label(p, QRect(LabelX, y, Cell, RowHeight), tr("空闲报警 : "));
    place(m_idleAlarm, cell(CellX, y, Cell, 20, 2));
    label(p, QRect(430, y, Cell, RowHeight), tr("分钟"));
    y += RowHeight;
    label(p, QRect(LabelX, y, Cell, RowHeight), tr("低压报警 : "));
    place(m_lowVoltage, cell(CellX, y, Cell, 20, 2));
    label(p, QRect(430, y, Cell, RowHeight), QStringLiteral("V"));
    const QString battery = tr("电池电压 : ");
    // The readout follows its label with a fifth of the label's width to spare: a label of 100
    // gives w = 120 and puts the value at x 750.
    const int w = int(1.2 * textWidth(p, battery));
    label(p, QRect(630, y, w, RowHeight), battery);
    // Kept in content coordinates and used for drawing as well, so the area showText() repaints is
    // exactly the one painted here.
    m_batteryTextArea = QRect(630 + w, y, 400, RowHeight);
    label(p, m_batteryTextArea, m_batteryText);
    return y + RowHeight;
}

int ComprehensiveConfig::layoutBaud(QPainter &p, int y)
{
    const Placer place{scrollOffset()};
    label(p, QRect(LabelX, y, Cell, RowHeight), tr("波特率 : "));
    place(m_baud, cell(CellX, y, Cell, 20, 2));
    const QString signal = tr("信号强度 : ");
    const int w = int(1.2 * textWidth(p, signal));
    label(p, QRect(630, y, w, RowHeight), signal);
    // The text arrives with the battery reports but is painted in this section, so it needs an
    // area separate from the battery's.
    m_signalTextArea = QRect(630 + w, y, 400, RowHeight);
    label(p, m_signalTextArea, m_signalText);
    return y + RowHeight;
}

int ComprehensiveConfig::layoutOutput(QPainter &p, int y)
{
    const Placer place{scrollOffset()};
    const auto labelCell = [&p](const QString &text) { return int(1.2 * textWidth(p, text)); };

    const QString outputs = tr("SBUS 输出 : ");
    int x = LabelX + labelCell(outputs);
    label(p, QRect(LabelX, y, x - LabelX, RowHeight), outputs);
    // Both boxes take their width from the first one's text, half as wide again.
    const int boxWidth = int(1.5 * textWidth(p, tr("输出SBUS1 ")));
    for (MCheckBox *box : m_outputs) {
        place(box, QRect(x, y + 5, boxWidth, RowHeight - 10));
        x += boxWidth + 10;
    }
    y += RowHeight;

    int row3Label = 0;
    for (int k = 0; k < 2; ++k) {
        const QString text = k == 0 ? tr("SBUS1 优先级和协议 : ") : tr("SBUS2 优先级和协议 : ");
        const int w = labelCell(text);
        // Ends up as the width of the SBUS2 label. The rows below use it for their own labels, so
        // their controls line up with the SBUS2 row.
        row3Label = w;
        label(p, QRect(LabelX, y, w, RowHeight), text);
        const int start = LabelX + w;
        place(m_priorities[k], cell(start, y, Cell, 20, 2));
        // Cells of 200 at steps of 210 leave a gap of 10 after the priority box and between the
        // versions.
        place(m_versions[k][0], cell(start + 210, y, Cell, 20, 5));
        place(m_versions[k][1], cell(start + 420, y, Cell, 20, 5));
        y += RowHeight;
    }

    const int start = LabelX + row3Label;
    // Uses the same test as setSectionVisible(). On other models the row takes no height, and the
    // control switch moves up by 40.
    if (hasExternalInput()) {
        label(p, QRect(LabelX, y, row3Label, RowHeight), tr("外部Sbus输入 : "));
        place(m_externalInput, cell(start, y, Cell, 20, 2));
        y += RowHeight;
    }

    label(p, QRect(LabelX, y, row3Label, RowHeight), tr("SBUS 控制开关 : "));
    place(m_control, cell(start, y, Cell, 20, 2));
    for (int g = 0; g < 3; ++g)
        place(m_controlGears[g], QRect(start + Cell + 10 + 110 * g, y + 5, 100, RowHeight - 10));
    y += RowHeight;

    x = LabelX;
    for (MCheckBox *box : m_controlFlags) {
        // Width follows each box's own text: a text of 100 gives 170, and the next box starts 180
        // further right.
        const int w = int(1.2 * textWidth(p, box->text())) + 50;
        place(box, QRect(x, y + 5, w, RowHeight - 10));
        x += w + 10;
    }
    return y + RowHeight;
}

int ComprehensiveConfig::layoutAbout(QPainter &p, int y)
{
    const Placer place{scrollOffset()};
    // One row for the headings and one for each device: two devices make a table 120 high, and
    // before the first reply the headings stand alone, without a dividing line.
    const int rows = m_bootTexts.size() + 1;
    const QRect table(LabelX, y, 2 * Cell, rows * RowHeight);
    p.setPen(QPen(Palette::Outline, 2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(table, 3, 3);
    p.setPen(QPen(Palette::Outline, 1));
    for (int r = 1; r < rows; ++r)
        p.drawLine(table.left(), y + r * RowHeight, table.right(), y + r * RowHeight);
    p.drawLine(LabelX + Cell, y, LabelX + Cell, table.bottom());
    label(p, QRect(LabelX, y, Cell, RowHeight), tr("Boot"), Qt::AlignHCenter);
    label(p, QRect(LabelX + Cell, y, Cell, RowHeight), tr("App"), Qt::AlignHCenter);
    // Rows are shifted by one for the headings. The boot list sets the count, so the app list must
    // be as long, which showDeviceInfo() ensures by appending to both.
    for (int r = 0; r < m_bootTexts.size(); ++r) {
        const int ry = y + (r + 1) * RowHeight;
        label(p, QRect(LabelX, ry, Cell, RowHeight), m_bootTexts.at(r), Qt::AlignHCenter);
        label(p, QRect(LabelX + Cell, ry, Cell, RowHeight), m_appTexts.at(r), Qt::AlignHCenter);
    }
    // 440 is the table's width past LabelX plus a gap of 10 (30 + 400 + 10); the button is a
    // square of 36 beside the headings.
    place(m_search, QRect(440 + 2, y + 2, RowHeight - 4, RowHeight - 4));
    return table.bottom();
}
