// SPDX-License-Identifier: GPL-3.0-or-later
#include "helpwidget.h"

#include "data/appfolder.h"
#include "ui_helpwidget.h"

#include <QCloseEvent>
#include <QFile>
#include <QLocale>
#include <QLoggingCategory>
#include <QTreeWidgetItem>
#include <QTreeWidgetItemIterator>

Q_LOGGING_CATEGORY(lcHelp, "selvane.help")

namespace {

const char *const fileStems[8] = {
    "channelInterface",     "sbusChannelSetting", "channelHold",   "buttonSetting",
    "comprehensiveSetting", "rfradioSetting",     "customSetting", "copyright"};

// The item texts as they stand in the form and as the English catalogue
// renders them; either one selects the topic.
const char *const chineseTopics[8] = {"通道配置", "SBUS设置", "通道保持",   "按键设置",
                                      "综合设置", "图传设置", "自定义设置", "版权信息"};
const char *const englishTopics[8] = {
    "Channel Configuration", "SBUS Setting",     "Channel Hold",   "Key Setting",
    "Comprehensive Setting", "RF Radio Setting", "Custom Setting", "Copyright"};

} // namespace

HelpWidget::HelpWidget(QWidget *parent) : HelpWidget(QLocale().name(), parent) {}

HelpWidget::HelpWidget(const QString &localeName, QWidget *parent)
    : QMainWindow(parent), ui(new Ui::HelpWidget)
{
    ui->setupUi(this);
    setWindowTitle(tr("帮助说明"));
    // Under the form's style sheet the text label no longer inherits the
    // form's font (it would show in the application font); hand it over.
    ui->label->setFont(font());

    const bool chinese = localeName == QLatin1String("zh_CN");
    ui->treeWidget->setFont(chinese ? QFont(QStringLiteral("Microsoft YaHei"), 12)
                                    : QFont(QStringLiteral("Cambria"), 12));
    for (const QString &name : helpFileNames(localeName))
        m_helpFiles.append(AppFolder::file(name));

    // The tree is at most 200 px wide, so longer topic names (the English ones at
    // 15 pt) are elided; the full name shows when the pointer rests on the item.
    for (QTreeWidgetItemIterator it(ui->treeWidget); *it; ++it)
        (*it)->setToolTip(0, (*it)->text(0));

    ui->treeWidget->setAccessibleName(tr("帮助目录"));
    ui->label->setAccessibleName(windowTitle());
    ui->scrollArea->setAccessibleName(windowTitle());
    ui->treeWidget->expandAll();
    // The copyright text is the first thing shown.
    ui->treeWidget->setCurrentItem(ui->treeWidget->topLevelItem(1));
}

HelpWidget::~HelpWidget()
{
    delete ui;
}

QStringList HelpWidget::helpFileNames(const QString &localeName)
{
    const bool chinese = localeName == QLatin1String("zh_CN");
    QStringList names;
    for (const char *stem : fileStems)
        names.append(QLatin1Char('/') + QLatin1String(stem) +
                     (chinese ? QLatin1String(".ini") : QLatin1String("_english.ini")));
    return names;
}

int HelpWidget::topicOf(const QString &itemText)
{
    for (int i = 0; i < 8; ++i)
        if (itemText == QString::fromUtf8(chineseTopics[i]) ||
            itemText == QLatin1String(englishTopics[i]))
            return i;
    return -1;
}

void HelpWidget::on_treeWidget_itemSelectionChanged()
{
    const QTreeWidgetItem *item = ui->treeWidget->currentItem();
    if (!item) return;
    const int topic = topicOf(item->text(0));
    if (topic < 0 || topic >= m_helpFiles.size()) return;
    QFile file(m_helpFiles.at(topic));
    if (!file.open(QIODevice::ReadOnly)) {
        qCDebug(lcHelp).noquote() << file.fileName() << "-" << file.errorString();
        return; // the previous text stays
    }
    ui->label->setText(QString::fromUtf8(file.readAll()));
    file.close();
}

void HelpWidget::closeEvent(QCloseEvent *event)
{
    deleteLater();
    emit signal_helpWidget();
    QMainWindow::closeEvent(event);
}
