// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/modulefile.h"
#include "tempappfolder.h"

#include <QFile>
#include <QtTest>

// Checks how ModuleFile reads the linear, nonlinear and channelMap name lists of one model out of
// a shared XML file. The slots go from the inside out: splitting one text, parsing a document held
// in memory, parsing the shipped file for each model, and loading through the application folder
// into a ParameterSet. A model's three texts are taken together or not at all, so the failure
// cases fill a list beforehand and expect it back unchanged.
class tst_ModuleFile : public QObject
{
    Q_OBJECT

private slots:
    void splitNames_data();
    void splitNames();
    void parse_data();
    void parse();
    void shippedFile_data();
    void shippedFile();
    void loadFromFolder();
};

namespace {
// Alder has all three texts while Birch has only linear, so the same document serves for models
// that load and for one that is refused.
const QByteArray good = "<?xml version=\"1.0\"?><TernModule>"
                        "<Birch><linear>0,T1;254,NONE;</linear></Birch>"
                        "<Alder><linear>0,T1;1,T2;254,NONE;</linear>"
                        "<nonlinear>0,NONE;1,F1;</nonlinear>"
                        "<channelMap>0,T1;1,T2;2,T3;</channelMap></Alder></TernModule>";
} // namespace

void tst_ModuleFile::splitNames_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("items") << "0,T1;1,T2;254,NONE;" << QStringList{"T1", "T2", "NONE"};
    // The last item has no ";" and is dropped; the names before it stay.
    QTest::newRow("tail without semicolon") << "0,T1;1,T2" << QStringList{"T1"};
    QTest::newRow("no semicolon") << "0,T1" << QStringList{};
    // An item with a key but no name still yields an empty name, which keeps the later names at
    // their positions.
    QTest::newRow("empty name") << "0,;1,A;" << QStringList{"", "A"};
    // Without a comma the whole item is the name, and the search for a comma must stop at the ";"
    // or it would find the one in "1,A".
    QTest::newRow("item without comma") << "X;1,A;" << QStringList{"X", "A"};
    QTest::newRow("comma in name") << "1,A,B;" << QStringList{"A,B"};
    QTest::newRow("empty") << "" << QStringList{};
}

void tst_ModuleFile::splitNames()
{
    QFETCH(QString, text);
    QFETCH(QStringList, names);
    QCOMPARE(ModuleFile::splitNames(text), names);
}

void tst_ModuleFile::parse_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("model");
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<QStringList>("channels");
    // Builds 41 channels, C0 to C40. The expected list ends at C39, so the surplus channel is cut
    // off and the model still loads.
    QByteArray many = "<Alder><linear>0,NONE;</linear><nonlinear>0,NONE;</nonlinear><channelMap>";
    for (int i = 0; i < 41; ++i)
        many += QByteArray::number(i) + ",C" + QByteArray::number(i) + ";";
    many += "</channelMap></Alder>";
    QStringList forty;
    for (int i = 0; i < 40; ++i)
        forty << QStringLiteral("C%1").arg(i);

    QTest::newRow("model element") << good << "Alder" << true << QStringList{"T1", "T2", "T3"};
    // The three texts may lie deeper inside the model's element; they need not be its direct
    // children.
    QTest::newRow("nested texts count")
        << QByteArray("<Alder><a><linear>0,NONE;</linear></a><nonlinear>0,NONE;</nonlinear>"
                      "<channelMap>0,X;</channelMap></Alder>")
        << "Alder" << true << QStringList{"X"};
    QTest::newRow("at most 40 slots") << many << "Alder" << true << forty;
    // Birch lacks two texts. They must not be filled in from Alder, which follows it in the same
    // document.
    QTest::newRow("another model's texts are not taken")
        << good << "Birch" << false << QStringList{};
    QTest::newRow("no element") << good << "Cedar" << false << QStringList{};
    QTest::newRow("case matters") << good << "ALDER" << false << QStringList{};
    QTest::newRow("channelMap missing")
        << QByteArray("<Alder><linear>0,NONE;</linear><nonlinear>0,NONE;</nonlinear></Alder>")
        << "Alder" << false << QStringList{};
    // Each text must occur exactly once; with two there is no telling which one is meant.
    QTest::newRow("linear twice")
        << QByteArray("<Alder><linear>0,NONE;</linear><linear>0,NONE;</linear>"
                      "<nonlinear>0,NONE;</nonlinear><channelMap>0,X;</channelMap></Alder>")
        << "Alder" << false << QStringList{};
    // The two closing tags at the end have 21 characters, so cutting 20 leaves a lone "<". Alder's
    // three texts are complete by then, yet the document is refused as a whole.
    QTest::newRow("malformed") << good.left(good.size() - 20) << "Alder" << false << QStringList{};
    QTest::newRow("not xml") << QByteArray("\x01\x02<<") << "Alder" << false << QStringList{};
    QTest::newRow("empty") << QByteArray() << "Alder" << false << QStringList{};
}

void tst_ModuleFile::parse()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, model);
    QFETCH(bool, loaded);
    QFETCH(QStringList, channels);
    ModuleFile::Names names;
    // A leftover entry shows whether a refused document touched the output.
    names.linear = QStringList{"old"};
    const ModuleFile::Status status = ModuleFile::parse(xml, model, names);
    QCOMPARE(status == ModuleFile::Status::Loaded, loaded);
    if (!loaded) {
        QCOMPARE(names.linear, QStringList{"old"}); // nothing taken
        QVERIFY(names.channels.isEmpty());
        return;
    }
    QCOMPARE(names.channels, channels);
    QCOMPARE(names.linear.last(), QStringLiteral("NONE"));
}

void tst_ModuleFile::shippedFile_data()
{
    QTest::addColumn<int>("model");
    for (int i = 0; i < 7; ++i)
        QTest::newRow(qPrintable(ModuleFile::shortName(i))) << i;
}

void tst_ModuleFile::shippedFile()
{
    // What the pages rely on: a linear list ending in its no-channel entry,
    // bit sources, and at most 40 distinct stream channels.
    QFETCH(int, model);
    QFile f(QStringLiteral(SELVANE_ASSET_DIR "/config/TernModule.xml"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    ModuleFile::Names names;
    QCOMPARE(ModuleFile::parse(f.readAll(), ModuleFile::shortName(model), names),
             ModuleFile::Status::Loaded);
    QVERIFY(names.linear.size() >= 2);
    QCOMPARE(names.linear.last(), QStringLiteral("NONE"));
    // NONE may occur only at the end; a second one would make the no-channel entry ambiguous.
    QCOMPARE(names.linear.count(QStringLiteral("NONE")), 1);
    QVERIFY(names.nonlinear.size() >= 2);
    QVERIFY(!names.channels.isEmpty());
    QVERIFY(names.channels.size() <= 40);
    // removeDuplicates() returns how many entries it took out, so 0 means the channels were all
    // distinct.
    QCOMPARE(names.channels.removeDuplicates(), 0);
    // Every channel of the stream can also drive a whole data byte.
    for (const QString &c : names.channels)
        QVERIFY2(names.linear.contains(c), qPrintable(c));
}

// Goes through three outcomes on one set, in an order that matters: no file, a file without all
// texts for the model, then a good load. The first two must leave "kept" in place.
void tst_ModuleFile::loadFromFolder()
{
    TempAppFolder folder;
    QVERIFY(folder.isValid());
    ParameterSet d;
    d.linearNames = QStringList{"kept"};
    QCOMPARE(ModuleFile::load(d, 0), ModuleFile::Status::OpenFailed);
    QCOMPARE(d.linearNames, QStringList{"kept"});

    QFile f(ModuleFile::path());
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(good);
    // The file has to be closed before load() opens it, so that its whole content is on disk.
    f.close();
    QCOMPARE(ModuleFile::load(d, 1), ModuleFile::Status::Rejected); // Birch lacks two texts
    QCOMPARE(d.linearNames, QStringList{"kept"});
    QCOMPARE(ModuleFile::load(d, 0), ModuleFile::Status::Loaded);
    QCOMPARE(d.linearNames, (QStringList{"T1", "T2", "NONE"}));
    QCOMPARE(d.nonlinearNames, (QStringList{"NONE", "F1"}));
    QCOMPARE(d.accessoryChannelNames, (QStringList{"T1", "T2", "T3"}));
    // Loading again replaces the lists instead of growing them.
    QCOMPARE(ModuleFile::load(d, 0), ModuleFile::Status::Loaded);
    // Three names again; appending would have made six.
    QCOMPARE(d.linearNames.size(), 3);
}

QTEST_GUILESS_MAIN(tst_ModuleFile)
#include "tst_modulefile.moc"
