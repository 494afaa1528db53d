// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/appfolder.h"
#include "help/helpwidget.h"

#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTranslator>
#include <QTreeWidget>
#include <QtTest>

namespace {
// The position is the topic number, in the order helpFileNames() returns the files and topicOf()
// numbers the items. Reordering it breaks nearly every test here.
const char *const stems[8] = {
    "channelInterface",     "sbusChannelSetting", "channelHold",   "buttonSetting",
    "comprehensiveSetting", "rfradioSetting",     "customSetting", "copyright"};

// Maps a topic number from 0 to 7 to its tree item. Topics 0 and 7 are the two top-level items and
// 1 to 6 are children of the first, so topic 3 is child(2).
QTreeWidgetItem *topicItem(QTreeWidget *tree, int topic)
{
    if (topic == 0) return tree->topLevelItem(0);
    if (topic == 7) return tree->topLevelItem(1);
    return tree->topLevelItem(0)->child(topic - 1);
}
} // namespace

// Most tests build a HelpWidget over the marked files that initTestCase() writes to a shared
// folder, then select tree items and read the label. The tests of the shipped help read
// SELVANE_BIN_DIR instead. As the folder is shared, a test that changes it has to restore it.
class tst_HelpWidget : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void fileSetByLocale_data();
    void fileSetByLocale();
    void form();
    void copyrightFirst();
    void topicByItem_data();
    void topicByItem();
    void missingFileKeepsText();
    void itemTexts();
    void sbusHelpUsesThePageTitles_data();
    void sbusHelpUsesThePageTitles();
    void shippedHelpFiles();
    void englishCatalogueKeepsTopics();
    void closeReports();

private:
    // Lives as long as the test object, so the files outlast every test; the folder is removed
    // with it.
    QTemporaryDir m_dir;
};

void tst_HelpWidget::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Each file says which one it is, so a wrong pick shows.
    for (const char *stem : stems)
        for (const char *suffix : {".ini", "_english.ini"}) {
            QFile f(m_dir.filePath(QLatin1String(stem) + QLatin1String(suffix)));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray("<b>") + stem + suffix + "</b> 文本");
        }
    AppFolder::setPath(m_dir.path());
}

void tst_HelpWidget::cleanupTestCase()
{
    AppFolder::setPath(QString());
}

void tst_HelpWidget::fileSetByLocale_data()
{
    // Only zh_CN takes the Chinese files; zh_TW gets the English set like any other locale listed
    // here.
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("chinese");
    QTest::newRow("zh_CN") << "zh_CN" << true;
    QTest::newRow("zh_TW") << "zh_TW" << false;
    QTest::newRow("en_US") << "en_US" << false;
    QTest::newRow("C") << "C" << false;
}

void tst_HelpWidget::fileSetByLocale()
{
    QFETCH(QString, locale);
    QFETCH(bool, chinese);
    const QStringList names = HelpWidget::helpFileNames(locale);
    QCOMPARE(names.size(), 8);
    for (int i = 0; i < 8; ++i)
        QCOMPARE(names.at(i),
                 QLatin1Char('/') + QLatin1String(stems[i]) + (chinese ? ".ini" : "_english.ini"));

    HelpWidget help(locale, nullptr);
    QCOMPARE(help.helpFiles().first(), m_dir.path() + names.first());
    const QFont treeFont = help.findChild<QTreeWidget *>("treeWidget")->font();
    // QFont::family() gives the family that was asked for, not the one found, so the check holds
    // on machines without these fonts.
    QCOMPARE(treeFont.family(),
             chinese ? QStringLiteral("Microsoft YaHei") : QStringLiteral("Cambria"));
    QCOMPARE(treeFont.pointSize(), 12);
}

void tst_HelpWidget::form()
{
    // No translator is installed, so the window title stays in its Chinese source text although
    // the locale is English.
    HelpWidget help("en_US", nullptr);
    QCOMPARE(help.windowTitle(), QStringLiteral("帮助说明"));
    QCOMPARE(help.size(), QSize(800, 600));
    auto *tree = help.findChild<QTreeWidget *>("treeWidget");
    QCOMPARE(tree->topLevelItemCount(), 2);
    QCOMPARE(tree->topLevelItem(0)->childCount(), 6);
    QCOMPARE(tree->headerItem()->text(0), QStringLiteral("Help Guide"));
    QCOMPARE(tree->topLevelItem(0)->font(0).pointSize(), 15);
    QCOMPARE(tree->topLevelItem(0)->child(2)->font(0).pointSize(), 13);
    auto *label = help.findChild<QLabel *>("label");
    QCOMPARE(label->textFormat(), Qt::AutoText);
    QVERIFY(label->wordWrap());
    QVERIFY(!label->openExternalLinks());
    // The text in the form's font, though the form's style sheet is set.
    QCOMPARE(label->font().family(), QStringLiteral("Arial"));
    QCOMPARE(label->font().pointSize(), 15);
}

void tst_HelpWidget::copyrightFirst()
{
    HelpWidget help("en_US", nullptr);
    auto *tree = help.findChild<QTreeWidget *>("treeWidget");
    // The second top-level item is topic 7, selected by the window itself before any click.
    QCOMPARE(tree->currentItem(), tree->topLevelItem(1));
    QCOMPARE(help.findChild<QLabel *>("label")->text(),
             QStringLiteral("<b>copyright_english.ini</b> 文本"));
}

void tst_HelpWidget::topicByItem_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("topic");
    for (int t = 0; t < 8; ++t)
        QTest::addRow("en %d", t) << "en_GB" << t;
    QTest::newRow("zh 0") << "zh_CN" << 0;
    QTest::newRow("zh 5") << "zh_CN" << 5;
}

void tst_HelpWidget::topicByItem()
{
    QFETCH(QString, locale);
    QFETCH(int, topic);
    HelpWidget help(locale, nullptr);
    auto *tree = help.findChild<QTreeWidget *>("treeWidget");
    // Start from another topic so that the copyright default cannot pass for it.
    tree->setCurrentItem(topicItem(tree, topic == 1 ? 2 : 1));
    // Selecting the item that is already current signals no change, which is why topic 1 starts
    // from 2 and the others from 1.
    tree->setCurrentItem(topicItem(tree, topic));
    const QString suffix = locale == "zh_CN" ? ".ini" : "_english.ini";
    QCOMPARE(help.findChild<QLabel *>("label")->text(),
             "<b>" + QLatin1String(stems[topic]) + suffix + "</b> 文本");
}

void tst_HelpWidget::missingFileKeepsText()
{
    // Takes away the file of topic 2 only; topics 1 and 3 keep theirs for the steps below.
    QVERIFY(QFile::rename(m_dir.filePath("channelHold_english.ini"), m_dir.filePath("gone")));
    HelpWidget help("en_US", nullptr);
    auto *tree = help.findChild<QTreeWidget *>("treeWidget");
    auto *label = help.findChild<QLabel *>("label");
    // Puts a known text from an existing file on the label, so there is something to be kept.
    tree->setCurrentItem(topicItem(tree, 1));
    const QString before = label->text();
    tree->setCurrentItem(topicItem(tree, 2));
    QCOMPARE(label->text(), before);
    // An item whose text is no topic changes nothing either.
    topicItem(tree, 3)->setText(0, "elsewhere");
    // The file of topic 3 is in place, so an unchanged label shows that the item's text, not its
    // position, decides the topic.
    tree->setCurrentItem(topicItem(tree, 3));
    QCOMPARE(label->text(), before);
    // The folder is shared, and englishCatalogueKeepsTopics() selects topic 2 again later.
    QVERIFY(QFile::rename(m_dir.filePath("gone"), m_dir.filePath("channelHold_english.ini")));
}

void tst_HelpWidget::itemTexts()
{
    // Both the form's texts and their English renderings select a topic.
    HelpWidget help("en_US", nullptr);
    auto *tree = help.findChild<QTreeWidget *>("treeWidget");
    const char *const english[8] = {
        "Channel Configuration", "SBUS Setting",     "Channel Hold",   "Key Setting",
        "Comprehensive Setting", "RF Radio Setting", "Custom Setting", "Copyright"};
    for (int t = 0; t < 8; ++t) {
        QCOMPARE(HelpWidget::topicOf(topicItem(tree, t)->text(0)), t);
        QCOMPARE(HelpWidget::topicOf(QLatin1String(english[t])), t);
    }
    QCOMPARE(HelpWidget::topicOf("copyright"), -1);
}

void tst_HelpWidget::shippedHelpFiles()
{
    // Both sets ship beside the executable and are real text.
    for (const QString &locale : {QStringLiteral("zh_CN"), QStringLiteral("en_US")})
        for (const QString &name : HelpWidget::helpFileNames(locale)) {
            QFile f(QStringLiteral(SELVANE_BIN_DIR) + name);
            QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(f.fileName()));
            const QString text = QString::fromUtf8(f.readAll());
            // A length above 100 after trimming rules out an empty or placeholder file.
            QVERIFY2(text.trimmed().size() > 100, qPrintable(name));
            // fromUtf8() puts this character in place of invalid bytes, so a file saved in another
            // encoding fails here.
            QVERIFY2(!text.contains(QChar::ReplacementCharacter), qPrintable(name));
        }
}

void tst_HelpWidget::englishCatalogueKeepsTopics()
{
    // Topics are found by item text, so the English catalogue must render the
    // items exactly as the window expects them.
    QTranslator english;
    if (!english.load(QStringLiteral(SELVANE_BIN_DIR "/translations/english.qm")))
        QSKIP("no English catalogue in this build");
    // Installed before the window is built, so that its item texts are already looked up in the
    // catalogue. A QTranslator also removes itself when destroyed, so a check that fails midway
    // leaves nothing installed for later tests.
    QCoreApplication::installTranslator(&english);
    HelpWidget help("en_US", nullptr);
    auto *tree = help.findChild<QTreeWidget *>("treeWidget");
    auto *label = help.findChild<QLabel *>("label");
    for (int t = 0; t < 8; ++t) {
        QTreeWidgetItem *item = topicItem(tree, t);
        QCOMPARE(HelpWidget::topicOf(item->text(0)), t);
        // Names wider than the tree are elided; the tooltip carries them whole.
        QCOMPARE(item->toolTip(0), item->text(0));
        tree->setCurrentItem(item);
        // Each file in the shared folder names itself, so finding the stem in the label proves
        // that the translated item opened its own topic.
        QVERIFY2(label->text().contains(QLatin1String(stems[t])), qPrintable(item->text(0)));
    }
    QCoreApplication::removeTranslator(&english);
}

void tst_HelpWidget::closeReports()
{
    // On the heap, because the window deletes itself when closed; a local object would be
    // destroyed twice.
    auto *help = new HelpWidget("en_US", nullptr);
    QPointer<HelpWidget> guard(help);
    QSignalSpy closed(help, &HelpWidget::signal_helpWidget);
    help->show();
    help->close();
    QCOMPARE(closed.count(), 1);
    // The deletion may wait for the event loop, so the guard is polled until it turns null.
    QTRY_VERIFY(!guard); // it deletes itself
}

void tst_HelpWidget::sbusHelpUsesThePageTitles_data()
{
    // The Chinese row names no catalogue, because the page titles are written in Chinese in the
    // source.
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("catalogue");
    QTest::newRow("Chinese") << QStringLiteral("sbusChannelSetting.ini") << QString();
    QTest::newRow("English") << QStringLiteral("sbusChannelSetting_english.ini")
                             << QStringLiteral("english.qm");
}

void tst_HelpWidget::sbusHelpUsesThePageTitles()
{
    // The shipped help names each column as the page titles it.
    QFETCH(QString, file);
    QFETCH(QString, catalogue);
    QTranslator translator;
    if (!catalogue.isEmpty())
        QVERIFY(translator.load(QStringLiteral(SELVANE_BIN_DIR "/translations/") + catalogue));
    QFile help(QStringLiteral(SELVANE_BIN_DIR "/") + file);
    QVERIFY(help.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(help.readAll());
    for (const char *title : {"通道", "舵机相位", "中点微调", "舵机行程量", "失控保护", "设置"}) {
        // The translator is asked directly and never installed, so no other test is affected. The
        // context "SbusConfig" must match the page's own for a title to be found.
        QString shown = catalogue.isEmpty() ? QString() : translator.translate("SbusConfig", title);
        // Without a catalogue, or with a title missing from it, the Chinese source text is looked
        // for instead, as the page itself would show it.
        if (shown.isEmpty()) shown = QString::fromUtf8(title);
        QVERIFY2(text.contains(QStringLiteral("<b>%1</b>").arg(shown)), qPrintable(shown));
    }
}

QTEST_MAIN(tst_HelpWidget)
#include "tst_helpwidget.moc"
