// SPDX-License-Identifier: GPL-3.0-or-later
// The catalogues in the repository hold every text of the sources, and the
// English one translates all of them.
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

namespace {
// Runs lupdate over the sources and compares what it extracts with the stored catalogues, then
// checks that the English catalogue is fully translated. readCatalogue() turns a .ts file into a
// list of live messages, and keys() reduces that list to a set for the comparison. The source
// folder and the lupdate path come in as macros.
struct Message
{
    QString context;
    QString source;
    QString translation;
    bool finished = false;
};

QVector<Message> readCatalogue(const QString &path)
{
    QVector<Message> out;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return out;
    QXmlStreamReader xml(&f);
    QString context;
    Message m;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        // A context's name comes before its messages in a .ts file, so it is kept for those that
        // follow.
        if (xml.name() == QLatin1String("name"))
            context = xml.readElementText();
        else if (xml.name() == QLatin1String("message"))
            m = Message{context, QString(), QString(), false};
        else if (xml.name() == QLatin1String("source"))
            m.source = xml.readElementText();
        else if (xml.name() == QLatin1String("translation")) {
            // Read first: readElementText() moves the reader on to the end tag, where the
            // attributes are gone.
            const QString type = xml.attributes().value(QLatin1String("type")).toString();
            m.finished = type.isEmpty();
            m.translation = xml.readElementText();
            // Texts that have left the sources stay in a catalogue under these types and count
            // neither as present nor as untranslated.
            if (type != QLatin1String("obsolete") && type != QLatin1String("vanished"))
                out << m;
        }
    }
    return out;
}

QSet<QString> keys(const QVector<Message> &messages)
{
    QSet<QString> k;
    // One text in two contexts gives two keys; repeats within a context fold into one.
    for (const Message &m : messages)
        k.insert(m.context + QLatin1Char('|') + m.source);
    return k;
}
} // namespace

class tst_Translations : public QObject
{
    Q_OBJECT
private slots:
    void cataloguesMatchTheSources();
    void englishIsComplete();
};

void tst_Translations::cataloguesMatchTheSources()
{
    QTemporaryDir dir;
    const QString fresh = dir.path() + QStringLiteral("/fresh.ts");
    QProcess lupdate;
    // The src argument below is relative to this folder.
    lupdate.setWorkingDirectory(QStringLiteral(SELVANE_SOURCE_DIR));
    lupdate.start(QStringLiteral(SELVANE_LUPDATE),
                  {QStringLiteral("-silent"), QStringLiteral("-locations"), QStringLiteral("none"),
                   QStringLiteral("src"), QStringLiteral("-ts"), fresh});
    QVERIFY(lupdate.waitForFinished(60000));
    QCOMPARE(lupdate.exitCode(), 0);
    const QSet<QString> expected = keys(readCatalogue(fresh));
    // An empty set would make the comparison pass for any catalogue.
    QVERIFY(!expected.isEmpty());
    for (const char *name : {"chinese", "english"}) {
        const QSet<QString> present = keys(readCatalogue(
            QStringLiteral(SELVANE_SOURCE_DIR "/translations/%1.ts").arg(QLatin1String(name))));
        // Extra entries in a catalogue do not fail the test.
        const QSet<QString> missing = expected - present;
        QVERIFY2(missing.isEmpty(),
                 qPrintable(QStringLiteral("%1.ts lacks (run ninja selvane_lupdate): %2")
                                .arg(QLatin1String(name), QStringList(missing.values()).join(QStringLiteral("; ")))));
    }
}

void tst_Translations::englishIsComplete()
{
    QStringList untranslated;
    for (const Message &m : readCatalogue(QStringLiteral(SELVANE_SOURCE_DIR "/translations/english.ts")))
        if (!m.finished || m.translation.isEmpty())
            untranslated << m.context + QLatin1Char('|') + m.source;
    QVERIFY2(untranslated.isEmpty(), qPrintable(untranslated.join(QStringLiteral("; "))));
}

QTEST_GUILESS_MAIN(tst_Translations)
#include "tst_translations.moc"
