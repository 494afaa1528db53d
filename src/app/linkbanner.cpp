// SPDX-License-Identifier: GPL-3.0-or-later
#include "linkbanner.h"

#include "app/portchooser.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// Lays out a headline and a detail text beside a checkable button, with a port chooser below that
// the button folds in and out. The caller supplies both texts through the setters; the button's
// caption is the banner's own and is renewed by retranslate() whenever the language changes.
LinkBanner::LinkBanner(QWidget *parent) : QFrame(parent)
{
    // The style sheet below selects by this name; renaming one without the other loses the
    // colours.
    setObjectName(QStringLiteral("linkBanner"));
    // Plain colours of its own: it must stand out over any page.
    setStyleSheet(QStringLiteral("#linkBanner { background-color: rgb(120, 40, 40); }"
                                 " #linkBanner QLabel { color: rgb(255, 255, 255); }"));
    m_headline = new QLabel(this);
    m_headline->setObjectName(QStringLiteral("linkHeadline"));
    QFont bold = font();
    bold.setPointSize(14);
    bold.setBold(true);
    m_headline->setFont(bold);
    m_detail = new QLabel(this);
    m_detail->setObjectName(QStringLiteral("linkDetail"));
    m_detail->setWordWrap(true);
    QFont normal = font();
    normal.setPointSize(11);
    m_detail->setFont(normal);
    m_choose = new QPushButton(this);
    m_choose->setObjectName(QStringLiteral("chooseOtherPort"));
    m_choose->setCheckable(true);
    m_choose->setMinimumHeight(30);
    m_chooser = new PortChooser(this);
    m_chooser->setFont(normal);
    // Hidden to match the unchecked button. The connection below only reacts to changes, so the
    // two must start out in step.
    m_chooser->hide();
    connect(m_choose, &QPushButton::toggled, m_chooser, &QWidget::setVisible);

    auto *row = new QHBoxLayout;
    auto *texts = new QVBoxLayout;
    texts->addWidget(m_headline);
    texts->addWidget(m_detail);
    // The texts take all spare width, and the button stays at the top when the detail wraps onto
    // more lines.
    row->addLayout(texts, 1);
    row->addWidget(m_choose, 0, Qt::AlignTop);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(m_chooser);
    retranslate();
}

void LinkBanner::setHeadline(const QString &text)
{
    m_headline->setText(text);
}

void LinkBanner::setDetail(const QString &text)
{
    m_detail->setText(text);
}

QString LinkBanner::headline() const
{
    return m_headline->text();
}

QString LinkBanner::detail() const
{
    return m_detail->text();
}

void LinkBanner::changeEvent(QEvent *event)
{
    // Only the button caption is renewed here. Headline and detail keep their old language until
    // the caller sets them again.
    if (event->type() == QEvent::LanguageChange) retranslate();
    QFrame::changeEvent(event);
}

void LinkBanner::retranslate()
{
    m_choose->setText(tr("选择其他串口"));
}
