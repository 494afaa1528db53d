// SPDX-License-Identifier: GPL-3.0-or-later
#include "sbushold.h"

#include "data/holdcodec.h"
#include "data/parameterfile.h"
#include "views/channeldecoder.h"
#include "widgets/accessiblename.h"
#include "widgets/mcheckbox.h"
#include "widgets/palette.h"
#include "widgets/sbuschannel.h"

#include <QComboBox>
#include <QEvent>
#include <QListView>
#include <QLoggingCategory>
#include <QPaintEvent>
#include <QPainter>

// Edits which channels of two SBUS outputs are held at each position of a switch, and shows the
// outputs' live values as bars. A hold reply is decoded into the parameter set, and
// showParameters() carries it through showSwitch() and refresh() into the widgets; storeShown()
// takes the way back. Only one gear's flags are visible per output, and choosing another gear or
// switch reloads the boxes from the set, so edits must be stored before that. Channel data goes
// straight to the bars and never into the set. Painting is split likewise: m_picture keeps what
// stands still, m_hosted draws the bars.
Q_LOGGING_CATEGORY(lcHoldPage, "selvane.pages.hold")

namespace {
QRect box(int x, int y, int w, int h)
{
    return QRect(x, y, qMax(0, w), qMax(0, h));
}
} // namespace

SbusHold::SbusHold(ParameterSet &data, QWidget *parent) : SetPage(data, PageId::Hold, parent)
{
    // Both outputs need their widgets before applyFonts() and the loops below, which use them
    // without a null check.
    build(0);
    build(1);
    applyFonts();
    m_picture.setBackdrop(&m_ground);
    // Qt no longer clears the background before a paint, so paintEvent() must cover every pixel of
    // the region it is given.
    setAttribute(Qt::WA_OpaquePaintEvent);
    for (Output &o : m_out)
        for (SbusChannel *bar : o.bars) {
            // From here on the bar reports to this page, through barChanged() and barRestyled().
            bar->setHost(this);
            m_hosted.add(bar);
        }

    for (Output &o : m_out) {
        // Filling the empty combo selects entry 0 and, as build() has already connected the
        // signal, runs refresh(). showParameters() below then puts the stored switch in place.
        o.combo->clear();
        o.combo->addItems(m_data.holdSwitchNames);
    }
    showParameters();
}

SbusHold::~SbusHold() = default;

void SbusHold::build(int output)
{
    Output &o = m_out[output];
    // The gears become "sbus1gear_0" to "sbus2gear_2". gearChosen() finds the gear by these names,
    // so they must stay unique within an output.
    const QString prefix = QStringLiteral("sbus%1").arg(output + 1);
    o.combo = new QComboBox(this);
    o.combo->setObjectName(prefix);
    o.combo->setView(new QListView(o.combo));
    for (int g = 0; g < 3; ++g) {
        MCheckBox *gear = new MCheckBox(this);
        gear->setObjectName(prefix + QStringLiteral("gear_%1").arg(g));
        gear->setText(QString::number(g));
        gear->setRadio(true);
        o.gears[g] = gear;
    }
    for (int c = 0; c < 16; ++c) {
        MCheckBox *channel = new MCheckBox(this);
        channel->setText(tr("CH%1").arg(c + 1, 2, 10, QLatin1Char('0')));
        channel->setRadio(false);
        o.channels[c] = channel;
        SbusChannel *bar = new SbusChannel(this);
        bar->setIndex(1);
        o.bars[c] = bar;
    }

    // These connections are made by hand although the combo slots also fit Qt's
    // on_<object>_<signal> pattern; calling connectSlotsByName() on the page as well would run
    // them twice.
    if (output == 0) {
        connect(o.combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                &SbusHold::on_sbus1_currentIndexChanged);
        for (MCheckBox *gear : o.gears)
            connect(gear, &MCheckBox::checkedChange, this, &SbusHold::slot_sbus1CheckedChange);
    } else {
        connect(o.combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                &SbusHold::on_sbus2_currentIndexChanged);
        for (MCheckBox *gear : o.gears)
            connect(gear, &MCheckBox::checkedChange, this, &SbusHold::slot_sbus2CheckedChange);
    }

    // Named from the labels the page paints beside them.
    const QString title = output == 0 ? tr("SBUS-1") : tr("SBUS-2");
    AccessibleName::set(o.combo, {title, tr("控制开关：")});
    for (int g = 0; g < 3; ++g)
        AccessibleName::set(o.gears[g], {title, tr("保持档位："), QString::number(g)});
    for (int c = 0; c < 16; ++c) {
        AccessibleName::set(o.channels[c], {title, o.channels[c]->text()});
        AccessibleName::set(o.bars[c], {title, o.channels[c]->text()});
    }
}

void SbusHold::applyFonts()
{
    QFont normal = font();
    normal.setBold(false);
    for (Output &o : m_out) {
        o.combo->setFont(normal);
        o.combo->view()->setFont(normal);
        for (MCheckBox *gear : o.gears)
            gear->setFont(normal);
        for (MCheckBox *channel : o.channels)
            channel->setFont(normal);
    }
}

// Captions are part of the kept picture, so a change of look has to discard it, not just repaint
// the page.
void SbusHold::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange) applyFonts();
    if (changesLook(event->type())) m_picture.invalidate();
    ParameterPage::changeEvent(event);
}

// A page the user left keeps no picture: it is drawn again when it shows.
void SbusHold::hideEvent(QHideEvent *event)
{
    m_picture.release();
    ParameterPage::hideEvent(event);
}

void SbusHold::barChanged(SbusChannel *bar, const QRect &area)
{
    m_hosted.changed(bar, area);
}

// The bar's frame is part of the picture, so its area must be redrawn there before the screen is
// updated; a mere change of value goes through barChanged() instead.
void SbusHold::barRestyled(SbusChannel *bar)
{
    m_picture.invalidate(bar->geometry());
    update(bar->geometry());
}

// --- State ----------------------------------------------------------------------

void SbusHold::showParameters()
{
    // Returns both outputs to gear 0, whichever gear was being edited. refresh() is called
    // directly because the combo stays silent when its index does not change, and the slots skip
    // -1.
    for (int s = 0; s < 2; ++s) {
        showSwitch(s);
        refresh(s, 0);
    }
}

void SbusHold::showSwitch(int output)
{
    // A switch the list does not name leaves the combo without an entry, so
    // that it is neither shown nor written back as another switch.
    QComboBox *combo = m_out[output].combo;
    combo->setCurrentIndex(HoldCodec::comboIndex(m_data.sbusHoldSwitch[output], combo->count()));
}

// Loads the boxes for one gear from the set and overwrites what was ticked. It relies on the combo
// already showing the right entry.
void SbusHold::refresh(int output, int gear)
{
    Output &o = m_out[output];
    const int index = o.combo->currentIndex();
    const int stored = m_data.sbusHoldSwitch[output];
    // Entry 0 means no switch. A combo without an entry can stand for no switch or for one the
    // list lacks, so there the stored value decides.
    const bool noSwitch =
        index == 0 || (index < 0 && HoldCodec::switchByte(stored) == HoldCodec::NoSwitch);
    if (noSwitch) {
        for (MCheckBox *b : o.gears) {
            b->setChecked(false);
            b->setCheckEnable(false);
        }
        for (MCheckBox *b : o.channels) {
            b->setChecked(false);
            b->setCheckEnable(false);
        }
        // Only the boxes were emptied; the stored flags remain and reappear when the stored switch
        // is shown again.
        return;
    }
    for (int g = 0; g < 3; ++g) {
        o.gears[g]->setCheckEnable(true);
        o.gears[g]->setChecked(g == gear);
    }
    // A newly chosen switch starts from empty flags; the stored switch (also
    // one the list does not name) shows what is stored for the gear.
    const bool storedSwitch = index < 0 || index - 1 == stored;
    // Entry 0 is "no switch", so entry 3 is switch 2. With 2 stored the gear's flags appear; with
    // 5 stored the boxes start empty, for every gear, until the new switch has been stored in the
    // set.
    for (int c = 0; c < 16; ++c) {
        o.channels[c]->setCheckEnable(true);
        o.channels[c]->setChecked(storedSwitch && m_data.sbusHold[output][gear][c] != 0);
    }
}

void SbusHold::on_sbus1_currentIndexChanged(int index)
{
    // -1 arrives when the combo loses its entry, through clear() or a switch the list lacks.
    // showParameters() refreshes that case itself.
    if (index != -1) refresh(0, 0);
}

void SbusHold::on_sbus2_currentIndexChanged(int index)
{
    if (index != -1) refresh(1, 0);
}

void SbusHold::slot_sbus1CheckedChange(QString name)
{
    gearChosen(0, name);
}

void SbusHold::slot_sbus2CheckedChange(QString name)
{
    gearChosen(1, name);
}

// Turns the name sent by the ticked box back into a gear number. A name that matches none counts
// as gear 0.
void SbusHold::gearChosen(int output, const QString &name)
{
    int gear = 0;
    for (int g = 0; g < 3; ++g)
        if (m_out[output].gears[g]->objectName() == name) gear = g;
    refresh(output, gear);
}

int SbusHold::editedGear(int output) const
{
    for (int g = 0; g < 3; ++g)
        if (m_out[output].gears[g]->checked()) return g;
    return -1;
}

// --- Replies ----------------------------------------------------------------------

void SbusHold::slot_information(CodeID code, QByteArray data)
{
    // Live values arrive without touching the set or the boxes, so they do not disturb editing.
    if (code == CodeID::ChannelData) {
        showChannels(data);
        return;
    }
    if (code != CodeID::ChannelHold) return;
    // A rejected reply returns before showParameters(), so the user's ticks and chosen gear stay
    // on screen.
    if (!HoldCodec::decode(data, m_data)) {
        qCDebug(lcHoldPage) << "channel hold reply of" << data.size() << "bytes dropped";
        return;
    }
    showParameters();
}

void SbusHold::showChannels(const QByteArray &data)
{
    // The pages' stream carries the 32 channel values and no model header.
    static const HeaderLayout channelsOnly;
    const std::optional<ChannelFrame> frame = ChannelDecoder::decode(channelsOnly, data);
    // A frame that cannot be decoded leaves the bars at their last values. Returning here, before
    // beginChanges(), also keeps the begin and end calls paired.
    if (!frame) return;
    // The 32 setVal() calls report back through barChanged(), and this bracket lets m_hosted treat
    // them as one change.
    m_hosted.beginChanges();
    for (int c = 0; c < 16; ++c) {
        m_out[0].bars[c]->setVal(frame->sbus1[c]);
        m_out[1].bars[c]->setVal(frame->sbus2[c]);
    }
    m_hosted.endChanges();
}

// --- Writing ----------------------------------------------------------------------

void SbusHold::storeOutput(ParameterSet &d, int output) const
{
    // Writes the switch first, then the flags of the ticked gear only; the other two gears keep
    // what the set holds.
    const Output &o = m_out[output];
    const int index = o.combo->currentIndex();
    // Other entries are shifted by one, so entry 3 is stored as 2. A combo without an entry has
    // empty text and index -1 and passes both tests.
    if (o.combo->currentText() == QLatin1String("NONE"))
        d.sbusHoldSwitch[output] = HoldCodec::NoSwitch;
    else if (index >= 0)
        d.sbusHoldSwitch[output] = index - 1;
    // Without an entry the combo stands for the stored switch, which stays.

    // Without a switch no gear is being edited: the boxes are locked and
    // empty, and the stored flags stay as they are.
    const int gear = editedGear(output);
    if (gear < 0) return;
    for (int c = 0; c < 16; ++c)
        d.sbusHold[output][gear][c] = o.channels[c]->checked() ? 1 : 0;
}

void SbusHold::storeShown(ParameterSet &set)
{
    // Both panels are on screen together, so both are written, whichever was edited.
    storeOutput(set, 0);
    storeOutput(set, 1);
}

// --- Layout -----------------------------------------------------------------------

SbusHold::Geometry SbusHold::geometry() const
{
    // With a page of 1010 x 640, P is 300, T 100, C 900, r 27, c 102 and b 103; the bars are 34 px
    // wide with gaps of 20.
    Geometry g;
    g.W = width();
    g.H = height();
    g.P = (g.H - 40) / 2;
    g.T = (g.W - 10) / 10;
    g.C = 9 * (g.W - 10) / 10;
    g.r = (g.P - 80) / 8;
    g.c = (g.C - 80) / 8;
    g.b = (g.H - 40) / 4 - g.r - 20;
    g.barWidth = g.b / 3;
    // Sixteen bars have seventeen gaps, counting both ends. The total width is taken as 16 * b /
    // 3, as in barLeft(), so the rounding of a single bar does not add up along the row.
    g.gap = (g.C - 16 * g.b / 3) / 17;
    if (g.gap < 1) {
        // Bars a third as wide as high no longer fit side by side (a narrow,
        // tall window): narrower bars one pixel apart instead of overlapping.
        g.narrow = true;
        g.gap = 1;
        // Seventeen gaps of 1 px are taken off before dividing. With C = 450 the bars are 27 px
        // wide and need 449 px together with their gaps.
        g.barWidth = qMax(0, (g.C - 17) / 16);
    }
    return g;
}

void SbusHold::layoutChildren()
{
    const Geometry g = geometry();
    const int T = g.T, c = g.c, r = g.r;
    // Eight channel boxes per line: wider cells than the columns c used by the switch and gear
    // line above them.
    const int boxWidth = (g.C - 40) / 8;
    for (int s = 0; s < 2; ++s) {
        Output &o = m_out[s];
        const int y1 = g.rowTop(s);
        // Starts where the painted caption of width c ends. The gears follow in the same way after
        // their own caption, so these offsets and those in paintPicture() must change together.
        o.combo->setGeometry(box(T + c + 25, y1, c - 20, r));
        for (int gear = 0; gear < 3; ++gear)
            o.gears[gear]->setGeometry(box(T + 3 * c + 45 + gear * c, y1, c, r));
        const int rows[2] = {s == 0 ? r + 40 : g.P + r + 60,
                             s == 0 ? 2 * r + 60 : g.P + 2 * r + 80};
        // ch % 8 is the column and ch / 8 the line: ch = 10 (CH11) is the third box of the second
        // line.
        for (int ch = 0; ch < 16; ++ch)
            o.channels[ch]->setGeometry(
                box(T + 25 + (ch % 8) * boxWidth, rows[ch / 8], boxWidth, r));
        // The bar hangs below its painted number, which takes one row height r.
        const int barTop = g.barLabelTop(s) + r;
        for (int n = 1; n <= 16; ++n)
            o.bars[n - 1]->setGeometry(box(g.barLeft(n), barTop, g.barWidth, g.b));
    }
}

void SbusHold::resizeEvent(QResizeEvent *event)
{
    layoutChildren();
    ParameterPage::resizeEvent(event);
}

void SbusHold::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    // Comes before the bars, since m_hosted works with this picture. paintPicture() is handed over
    // as the way to draw it.
    m_picture.prepare(this, [this](QPainter &q) { paintPicture(q); });
    m_hosted.paint(p, event->region());
}

// What stays: the panels, titles, captions and the bars' frames, over what the hub
// paints beneath the page.
void SbusHold::paintPicture(QPainter &p)
{
    // The bars must be in place before drawStatic() below puts their frames into the picture.
    layoutChildren();
    const Geometry g = geometry();

    QFont normal = font();
    normal.setBold(false);
    QFont bold = font();
    bold.setBold(true);
    const QString titles[2] = {tr("SBUS-1"), tr("SBUS-2")};
    for (int s = 0; s < 2; ++s) {
        const int top = g.panelTop(s);
        p.setPen(Palette::Muted);
        p.setBrush(Qt::NoBrush);
        p.drawRect(box(5, top, g.W - 10, g.P));
        const QRect title = box(5, top, g.T, g.P);
        p.fillRect(title, Palette::Muted);
        p.setPen(Qt::white);
        p.setFont(bold);
        p.drawText(title, Qt::AlignCenter, titles[s]);

        p.setFont(normal);
        p.setPen(Palette::Outline);
        const int y1 = g.rowTop(s);
        p.drawText(box(g.T + 25, y1, g.c, g.r), Qt::AlignLeft | Qt::AlignVCenter, tr("控制开关："));
        p.drawText(box(g.T + 2 * g.c + 45, y1, g.c, g.r), Qt::AlignLeft | Qt::AlignVCenter,
                   tr("保持档位："));

        const int y = g.separatorY(s);
        p.drawLine(g.T + 5, y, g.W - 5, y);

        const int labelTop = g.barLabelTop(s);
        // A narrowed bar can be slimmer than its two digits, so the number may run past its box
        // instead of being cut.
        for (int n = 1; n <= 16; ++n)
            p.drawText(box(g.barLeft(n), labelTop, g.barWidth, g.r),
                       Qt::AlignCenter | Qt::TextDontClip,
                       QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')));
    }
    // Drawn last, so that the bars' fixed parts lie over the panels.
    m_hosted.drawStatic(p, true);
}
