/*
 * Tests the XDF reader in two stages. decode_xdf turns raw bytes into text, or into an error
 * naming the refused construct and its line. parse_xdf then walks a QXmlStreamReader and returns
 * one table_geometry per kept table. The helpers in the anonymous namespace build documents from
 * byte strings, so each data row can change one detail of a table or axis and compare the result
 * through summary. The tables and errors cases feed bytes straight to parse_xdf.
 * namespace_declarations_in_scope and decoding first pass the bytes through decode_xdf and give
 * its text to the reader.
 */
#include "seams/budgets.h"
#include "tablelayout/xdf_reader.h"

#include <QElapsedTimer>
#include <QXmlStreamReader>
#include <QtTest>

class tst_xdf_reader : public QObject
{
    Q_OBJECT

private slots:
    void tables_data();
    void tables();
    void errors_data();
    void errors();
    void nesting_limit();
    void namespace_declarations_in_scope();
    void decoding_data();
    void decoding();
};

namespace
{
// One line per kept table: name, size, then each axis in its text form.
QStringList summary(const QList<table_geometry>& tables)
{
    // The expected strings show each axis text as a star, its units, its decimal count and its
    // labels joined by '|'. The size is shown as "16x12" for two axes, or as a single count for a
    // table over one axis.
    QStringList lines;
    for (const table_geometry& t : tables)
        lines << QStringLiteral("%1 %2 %3 %4").arg(t.name, t.size_text(), t.x.to_text(), t.y.to_text());
    return lines;
}

// Every label is written with index 0, and the expected label lists follow the order in which the
// labels are written.
QByteArray labels(const QList<QByteArray>& values)
{
    QByteArray xml;
    for (const QByteArray& v : values)
        xml += "<LABEL index=\"0\" value=\"" + v + "\" />";
    return xml;
}

QByteArray axis(const QByteArray& id, const QByteArray& units, const QList<QByteArray>& values,
                const QByteArray& extra = {})
{
    // A null id or null units leaves the attribute or element out entirely, which is not the same
    // as an empty one. Units are padded with spaces, and the expected texts show them trimmed.
    // `extra` goes between the units and the labels and is used to insert embedinfo.
    const QByteArray id_attr = id.isNull() ? QByteArray() : " id=\"" + id + "\"";
    const QByteArray units_xml = units.isNull() ? QByteArray() : "<units> " + units + " </units>";
    return "<XDFAXIS" + id_attr + " uniqueid=\"0x0\">" + units_xml + extra + labels(values) + "</XDFAXIS>";
}

QByteArray table(const QByteArray& title, const QByteArray& axes)
{
    // The title is wrapped in a newline and indentation, and the expected names come out trimmed,
    // as in "Fuel Map".
    const QByteArray title_xml = title.isNull() ? QByteArray() : "<title>\n  " + title + "\n</title>";
    return "<XDFTABLE uniqueid=\"0x1\">" + title_xml + "<description>d</description>" + axes + "</XDFTABLE>";
}

QByteArray document(const QByteArray& body)
{
    // The leading comment and the header's title and deftitle come before every table. No expected
    // result contains "Header" or "Def", so only titles inside XDFTABLE become names.
    return "<!-- Written by hand -->\n<XDFFORMAT version=\"1.60\"><XDFHEADER><title>Header</title>"
           "<deftitle>Def</deftitle></XDFHEADER>" +
           body + "</XDFFORMAT>\n";
}

QList<QByteArray> numbers(int count, int first = 0, int step = 1)
{
    // Produces count values from first in steps of step: numbers(4, 90, -10) gives 90, 80, 70, 60,
    // and numbers(16, 500, 500) gives 500 up to 8000.
    QList<QByteArray> list;
    for (int i = 0; i < count; ++i)
        list << QByteArray::number(first + i * step);
    return list;
}

// A start tag with `count` attributes whose values hold `value`.
QByteArray crowded_tag(int count, const QByteArray& value = {})
{
    // The attribute names a0, a1, and so on are all distinct, so only their count can push a tag
    // over the budget.
    QByteArray tag = "<XDFHEADER";
    for (int i = 0; i < count; ++i)
        tag += " a" + QByteArray::number(i) + "='" + value + "'";
    return tag + "/>";
}

QByteArray utf16(const QString& text)
{
    // Prefixes the UTF-16 little-endian byte order mark, then appends the string's 16-bit units as
    // raw bytes, two per character.
    return QByteArray("\xff\xfe") + QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

QString joined(int count, int first = 0, int step = 1)
{
    QStringList list;
    for (int i = 0; i < count; ++i)
        list << QString::number(first + i * step);
    return list.join('|');
}
} // namespace

void tst_xdf_reader::tables_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QStringList>("expected");

    // This is an axis with id z. Every row that adds it expects the same text it would have
    // without it, so its AFR units and its labels never appear.
    const QByteArray z = axis("z", "AFR", {"1", "2"});
    // The 16 RPM labels run from 500 to 8000 and the 12 load labels from 0 to 11, so the size
    // reads 16x12 with x first.
    QTest::newRow("16x12 with units")
        << document(table("Fuel Map",
                          axis("x", "RPM", numbers(16, 500, 500)) + axis("y", "Load", numbers(12)) + z))
        << QStringList{"Fuel Map (16x12) *RPM|0|" + joined(16, 500, 500) + " *Load|0|" + joined(12)};
    // A single y label turns the table into one over x, just as a missing y does. The x labels
    // then move to the second axis text, the first text stays empty, and the size is the single
    // count 8.
    QTest::newRow("single y label: 2D over x")
        << document(table("Idle", axis("x", "ECT", numbers(8)) + axis("y", "none", {"0"}) + z))
        << QStringList{"Idle (8) *|0| *ECT|0|" + joined(8)};
    QTest::newRow("no y labels: 2D over x") << document(table("Idle", axis("x", "ECT", numbers(8))))
                                            << QStringList{"Idle (8) *|0| *ECT|0|" + joined(8)};
    // A lone x label is dropped the same way, which leaves y's ten labels as the table's only
    // axis.
    QTest::newRow("single x label dropped")
        << document(table("Cold", axis("x", "n", {"3"}) + axis("y", "T", numbers(10))))
        << QStringList{"Cold (10) *|0| *T|0|" + joined(10)};
    // When both axes hold one label, x's label is the one kept, so the size is 1.
    QTest::newRow("both single labels")
        << document(table("One", axis("x", "a", {"3"}) + axis("y", "b", {"4"})))
        << QStringList{"One (1) *|0| *a|0|3"};
    // With only a one-label y and no x, nothing is left to lay the table over, so it is omitted.
    QTest::newRow("single y, no x: left out")
        << document(table("None", axis("y", "b", {"4"}))) << QStringList{};
    // An embedinfo of type 2 on y removes that axis and leaves a table over x, while the next row
    // shows that type 0 keeps it.
    QTest::newRow("embedinfo on y: 2D")
        << document(table("Linked",
                          axis("x", "RPM", numbers(8)) +
                              axis("y", "Load", numbers(4), "<embedinfo type=\"2\" linkobjid=\"0x9\" />")))
        << QStringList{"Linked (8) *|0| *RPM|0|" + joined(8)};
    QTest::newRow("embedinfo type 0 keeps the axis")
        << document(table("Kept", axis("x", "RPM", numbers(3)) +
                                      axis("y", "Load", numbers(2), "<embedinfo type=\"0\" />")))
        << QStringList{"Kept (3x2) *RPM|0|0|1|2 *Load|0|0|1"};
    // Here x loses its labels but keeps its units in the first text, while y keeps its three
    // labels, so the size is 3.
    QTest::newRow("word label drops the axis")
        << document(table("Word", axis("x", "RPM", {"1", "2", "x", "4"}) + axis("y", "Load", numbers(3))))
        << QStringList{"Word (3) *RPM|0| *Load|0|0|1|2"};
    // The y label with index 1 has no value, so y is dropped and the table becomes one over x's
    // three labels.
    QTest::newRow("label without value drops the axis")
        << document(
               table("NoValue", axis("x", "RPM", numbers(3)) +
                                    "<XDFAXIS id=\"y\"><LABEL index=\"0\" value=\"1\"/><LABEL index=\"1\"/>"
                                    "<LABEL index=\"2\" value=\"3\"/></XDFAXIS>"))
        << QStringList{"NoValue (3) *|0| *RPM|0|0|1|2"};
    // Table A has a non-number in each axis and disappears entirely. Table B loses only x's
    // labels.
    QTest::newRow("nan and inf labels are not numbers")
        << document(table("A", axis("x", "RPM", {"1", "nan"}) + axis("y", "L", {"1", "inf", "3"})) +
                    table("B", axis("x", "RPM", {"-inf", "1"}) + axis("y", "L", {"1", "2"})))
        << QStringList{"B (2) *RPM|0| *L|0|1|2"};
    // The label 1.25 has two decimals, so MAP gets precision 2. The padded labels " 0.5" and "1 "
    // are read after trimming.
    QTest::newRow("precision from decimals, blanks trimmed")
        << document(table("P", axis("x", "MAP", {" 0.5", "1 ", "1.25"}) + axis("y", "V", {"1", "2"})))
        << QStringList{"P (3x2) *MAP|2|0.5|1|1.25 *V|0|1|2"};
    // The y labels run 90, 80, 70, 60, and the whole table is omitted, not just that axis.
    QTest::newRow("descending labels left out")
        << document(table("Down", axis("x", "RPM", numbers(3)) + axis("y", "Load", numbers(4, 90, -10))))
        << QStringList{};
    // A table with no title gets an empty name, so its line starts with a space.
    QTest::newRow("no title") << document(table(QByteArray(),
                                                axis("x", "RPM", numbers(2)) + axis("y", "L", numbers(2))))
                              << QStringList{" (2x2) *RPM|0|0|1 *L|0|0|1"};
    // Only the lower-case ids x and y name an axis. The five labels of an unnamed axis, or of one
    // with id "X", appear nowhere, and y alone sets the size.
    QTest::newRow("axis without id contributes nothing")
        << document(table("NoId", axis(QByteArray(), "RPM", numbers(5)) + axis("y", "L", numbers(2))))
        << QStringList{"NoId (2) *|0| *L|0|0|1"};
    QTest::newRow("upper-case id is not an axis letter")
        << document(table("Upper", axis("X", "RPM", numbers(5)) + axis("y", "L", numbers(2))))
        << QStringList{"Upper (2) *|0| *L|0|0|1"};
    // Units written outside an XDFAXIS attach to no axis, so x, which has no units of its own,
    // shows an empty unit.
    QTest::newRow("units outside an axis name nothing")
        << document(table("U", "<units>Stray</units>" + axis("x", QByteArray(), numbers(2)) +
                                   axis("y", "L", numbers(2))))
        << QStringList{"U (2x2) *|0|0|1 *L|0|0|1"};
    // An axis written before any table is ignored rather than given to the next table.
    QTest::newRow("axis outside a table kept nowhere")
        << document(axis("x", "RPM", numbers(3)) + table("T", axis("y", "L", numbers(2))))
        << QStringList{"T (2) *|0| *L|0|0|1"};
    QTest::newRow("z axis units drop the letter")
        << document(table("Z", axis("x", "RPM", numbers(2)) + axis("y", "L", numbers(2)) + z))
        << QStringList{"Z (2x2) *RPM|0|0|1 *L|0|0|1"};
    // Tables come back in document order, and a table over y alone keeps its axis in the second
    // text.
    QTest::newRow("tables in file order")
        << document(table("First", axis("y", "a", numbers(2))) +
                    table("Second", axis("x", "b", numbers(3)) + axis("y", "c", numbers(2))))
        << QStringList{"First (2) *|0| *a|0|0|1", "Second (3x2) *b|0|0|1|2 *c|0|0|1"};
}

void tst_xdf_reader::tables()
{
    QFETCH(QByteArray, xml);
    QXmlStreamReader reader(xml);
    const QList<table_geometry> tables = parse_xdf(reader);
    // The reader must finish without an error before the summary is compared, so a row that yields
    // the right tables while flagging an error still fails.
    QVERIFY2(!reader.hasError(), qPrintable(reader.errorString()));
    QTEST(summary(tables), "expected");
}

void tst_xdf_reader::errors_data()
{
    // These rows have no expected output; the only requirement is that parse_xdf leaves the reader
    // in an error state.
    QTest::addColumn<QByteArray>("xml");
    QTest::newRow("title with child element") << document(table("<b>Bold</b>", axis("y", "L", numbers(2))));
    QTest::newRow("units with child element") << document(table("T", axis("y", "<i>L</i>", numbers(2))));
    QTest::newRow("not well formed") << QByteArray("<XDFFORMAT><XDFTABLE></XDFFORMAT>");
    // Cutting the document to its first 120 bytes stops it before the closing tags.
    QTest::newRow("truncated") << document(table("T", axis("y", "L", numbers(2)))).left(120);
    QTest::newRow("empty") << QByteArray();
    // This is a text-format file that is not XML at all.
    QTest::newRow("text format") << QByteArray("XDF\n1.50\n\n%%HEADER%%\n000002 \"Title\"\n");
    // The bytes 0xff and 0xfe are invalid anywhere in UTF-8, and here they reach parse_xdf
    // directly, without decode_xdf.
    QTest::newRow("not UTF-8") << document(table("Fuel \xff\xfe map", axis("y", "L", numbers(2))));
    // Each entity repeats the one before it ten times. a has 50 characters, so b has 500, c 5,000,
    // d 50,000 and e 500,000. The title's ten e references would therefore expand to 5,000,000
    // characters.
    QTest::newRow("entity bomb") << QByteArray(
        "<!DOCTYPE x [<!ENTITY a \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\">"
        "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">"
        "<!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\"><!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\">]>"
        "<XDFFORMAT><XDFTABLE><title>&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;</title></XDFTABLE></XDFFORMAT>");
    // Entity a contains itself, so expanding it could never end.
    QTest::newRow("self-referencing entity")
        << QByteArray("<!DOCTYPE x [<!ENTITY a \"x&a;\">]><XDFFORMAT><XDFTABLE><title>&a;</title></XDFTABLE>"
                      "</XDFFORMAT>");
}

void tst_xdf_reader::errors()
{
    QFETCH(QByteArray, xml);
    QXmlStreamReader reader(xml);
    // The returned list is ignored; only the error state and a non-empty message are checked.
    parse_xdf(reader);
    QVERIFY(reader.hasError());
    QVERIFY(!reader.errorString().isEmpty());
}

void tst_xdf_reader::nesting_limit()
{
    // The lambda removes the closing tag and nests depth minus one `a` elements inside XDFFORMAT.
    // For depth 3 it inserts "<a><a></a></a>", which gives three levels in all.
    const auto nested = [](int depth)
    {
        QByteArray xml = document(table("T", axis("y", "L", numbers(2))));
        xml.chop(QByteArray("</XDFFORMAT>\n").size());
        // XDFFORMAT itself is the first level
        xml +=
            QByteArray("<a>").repeated(depth - 1) + QByteArray("</a>").repeated(depth - 1) + "</XDFFORMAT>";
        return xml;
    };
    QXmlStreamReader deepest(nested(budgets::xdf_depth));
    // At exactly the depth budget, the table before the nested elements is still returned and no
    // error is raised.
    QCOMPARE(parse_xdf(deepest).size(), 1);
    QVERIFY2(!deepest.hasError(), qPrintable(deepest.errorString()));

    QXmlStreamReader too_deep(nested(budgets::xdf_depth + 1));
    parse_xdf(too_deep);
    QVERIFY(too_deep.hasError());
    QVERIFY(too_deep.errorString().contains("nested deeper than 256"));
}

// Nested tags each declaring as many namespace prefixes as the attribute budget lets keep
// 64,000 declarations in scope: a reader that searched them at every later start tag took
// seconds for this file and minutes for one of 60 MB.
void tst_xdf_reader::namespace_declarations_in_scope()
{
    // Each of the 250 levels declares budgets::xdf_tag_attributes prefixes. The 300,000 empty
    // elements after them each start a tag while all those declarations are still open.
    constexpr int levels = 250;
    QByteArray declarations;
    for (int i = 0; i < budgets::xdf_tag_attributes; ++i)
        declarations += " xmlns:p" + QByteArray::number(i) + "='u'";
    const QByteArray body = ("<n" + declarations + ">").repeated(levels) +
                            QByteArray("<e/>").repeated(300'000) +
                            table("Fuel", axis("x", "RPM", numbers(2)) + axis("y", "L", numbers(2))) +
                            QByteArray("</n>").repeated(levels);
    // decode_xdf must accept this text, because each n tag holds exactly the attribute budget and
    // no more.
    const xdf_text decoded = decode_xdf(document(body));
    QCOMPARE(decoded.error, QString());

    QXmlStreamReader reader;
    reader.addData(decoded.text);
    QElapsedTimer timer;
    // The timer starts after the document has been built and decoded, so only parse_xdf is
    // measured.
    timer.start();
    const QList<table_geometry> tables = parse_xdf(reader);
    const qint64 elapsed = timer.elapsed();
    QVERIFY2(!reader.hasError(), qPrintable(reader.errorString()));
    QCOMPARE(summary(tables), QStringList{"Fuel (2x2) *RPM|0|0|1 *L|0|0|1"});
    // Well under a second; the bound leaves room for a busy machine.
    QVERIFY2(elapsed < 5000, qPrintable(QStringLiteral("%1 ms").arg(elapsed)));
}

void tst_xdf_reader::decoding_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("error");

    const QByteArray two_axes = axis("x", "RPM", numbers(2)) + axis("y", "L", numbers(2));
    const QByteArray fuel = document(table("Fuel", two_axes));
    QTest::newRow("plain") << fuel << QStringList{"Fuel"} << QString();
    // A DOCTYPE without an internal subset is accepted, and the table is still read.
    QTest::newRow("document type without declarations")
        << "<!DOCTYPE XDFFORMAT SYSTEM \"xdf[1].dtd\">\n" + fuel << QStringList{"Fuel"} << QString();
    // Declaring an entity is refused before any expansion. The 1000 references to a 4000-character
    // entity would otherwise produce 4,000,000 characters of title.
    QTest::newRow("entity declared") << "<!DOCTYPE x [<!ENTITY a \"" + QByteArray(4000, 'a') + "\">]>" +
                                            document(table(QByteArray("&a;").repeated(1000), two_axes))
                                     << QStringList{} << "document type with declarations (line 1)";
    QTest::newRow("attribute defaults declared")
        << "<!-- w -->\n<!DOCTYPE x [<!ATTLIST LABEL unit CDATA \"rpm\">]>" + fuel << QStringList{}
        << "document type with declarations (line 2)";
    QTest::newRow("tag at the attribute budget")
        << document(crowded_tag(budgets::xdf_tag_attributes) + table("Fuel", two_axes)) << QStringList{"Fuel"}
        << QString();
    QTest::newRow("tag over the attribute budget")
        << "<XDFFORMAT>\n<XDFTABLE>\n" + crowded_tag(budgets::xdf_tag_attributes + 1) +
               "</XDFTABLE></XDFFORMAT>"
        << QStringList{} << "tag with more than 256 attributes (line 3)";
    // This holds xdf_tag_attributes + 1 copies of "a=b ", one more than a tag may carry, written
    // where it must not be counted as attributes.
    const QByteArray many = QByteArray("a=b ").repeated(budgets::xdf_tag_attributes + 1);
    // `many` appears in a comment, in a processing instruction, inside attribute values together
    // with "> [", and in a CDATA title. There is also an apostrophe inside a comment. None of
    // these may end a tag or open a quote, and the expected name is the CDATA text, trimmed.
    QTest::newRow("comments, CDATA, instructions and values do not count")
        << "<!-- " + many + "> -->\n<?pi " + many + "?>" +
               document(crowded_tag(2, many + "> [") +
                        table("<![CDATA[" + many + "]]>", "<!-- ' -->" + two_axes) + crowded_tag(3))
        << QStringList{QString::fromLatin1(many).trimmed()} << QString();
    // The byte order mark alone tells decode_xdf to read the data as UTF-16.
    QTest::newRow("UTF-16") << utf16(QString::fromLatin1(fuel)) << QStringList{"Fuel"} << QString();
    // The double quote inside the comment must not be taken as the start of an attribute value;
    // otherwise the crowded tag after it would go uncounted.
    QTest::newRow("UTF-16 crowded tag")
        << utf16("<!-- \" -->" + QString::fromLatin1(crowded_tag(budgets::xdf_tag_attributes + 1)))
        << QStringList{} << "tag with more than 256 attributes (line 1)";
    // The byte 0xe9 in a document declared ISO-8859-1 decodes to é.
    QTest::newRow("declared ISO-8859-1")
        << "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + document(table("Caf\xe9", two_axes))
        << QStringList{"Caf\u00e9"} << QString();
    // In UTF-7 '<' and '=' may be spelled "+ADw-" and "+AD0-": only the decoded text shows the tag.
    QTest::newRow("declared UTF-7 crowded tag")
        << "<?xml version='1.0' encoding='UTF-7'?>" +
               crowded_tag(budgets::xdf_tag_attributes + 1).replace("<", "+ADw-").replace("=", "+AD0-")
        << QStringList{} << "tag with more than 256 attributes (line 1)";
    // An encoding name that cannot be found is reported by name, together with the line of the
    // declaration.
    QTest::newRow("unsupported encoding") << "<?xml version='1.0' encoding='x-none'?>" + fuel << QStringList{}
                                          << "unsupported encoding x-none (line 1)";
    QTest::newRow("bytes not valid in UTF-8")
        << document(table("F\xff", two_axes)) << QStringList{} << "bytes not valid in UTF-8 (line 3)";
}

void tst_xdf_reader::decoding()
{
    QFETCH(QByteArray, data);
    QFETCH(QStringList, names);
    QFETCH(QString, error);

    const xdf_text decoded = decode_xdf(data);
    QCOMPARE(decoded.error, error);
    // When an error is expected, decoded.text is not parsed; only the message is compared.
    if (!error.isEmpty())
        return;
    QXmlStreamReader reader;
    // The reader gets the decoded QString rather than the raw bytes, so it never sees the original
    // encoding.
    reader.addData(decoded.text);
    QStringList read;
    for (const table_geometry& t : parse_xdf(reader))
        read << t.name;
    QVERIFY2(!reader.hasError(), qPrintable(reader.errorString()));
    QCOMPARE(read, names);
}

QTEST_GUILESS_MAIN(tst_xdf_reader)
#include "seams/budgets.h"
#include "tst_xdf_reader.moc"
