/*
 * Turns an XDF XML document into the table geometries it describes, in one streaming pass.
 * xdf_parse counts nesting depth against a budget. An XDFTABLE start resets the table being built,
 * and an XDFAXIS start sets the axis letter and begins collecting LABEL values. The matching
 * XDFAXIS end stores the collected breakpoints into x or y. Each XDFTABLE end normalises the axes
 * and keeps the table only when its y axis is valid.
 */
#include "tablemodules/xdf_reader.h"

#include "tablemodules/axis_text.h"

#include "seams/budgets.h"
#include <QXmlStreamReader>

namespace
{
// The parse of one document: the table being read and the labels of the axis being read.
class xdf_parse
{
public:
    explicit xdf_parse(QXmlStreamReader& xml) : reader(xml) {}

    QList<table_geometry> run()
    {
        int depth = 0;
        while (!reader.atEnd())
        {
            switch (reader.readNext())
            {
            case QXmlStreamReader::StartElement:
                // Past the depth budget, raiseError makes atEnd() true, so the loop stops.
                if (++depth > budgets::xdf_depth)
                {
                    reader.raiseError(
                        QStringLiteral("elements nested deeper than %1").arg(budgets::xdf_depth));
                    break;
                }
                start_element();
                // The text reads of title and units consume their end element.
                if (reader.isEndElement())
                    --depth;
                break;
            case QXmlStreamReader::EndElement:
                --depth;
                end_element();
                break;
            default:
                break;
            }
        }
        return tables;
    }

private:
    void start_element()
    {
        const QStringView name = reader.name();
        if (name == QLatin1String("XDFTABLE"))
        {
            current.clear();
            collected.clear();
        }
        else if (name == QLatin1String("title"))
            current.name = reader.readElementText().trimmed();
        else if (name == QLatin1String("XDFAXIS"))
        {
            const QStringView id = reader.attributes().value(QLatin1String("id"));
            // Only the first character of id counts: 'x' or 'y' picks an axis, and anything else
            // picks none.
            letter = id.isEmpty() ? QChar() : id.front();
            collecting = true;
        }
        else if (name == QLatin1String("units"))
        {
            if (table_axis* axis = lettered_axis())
                axis->name = reader.readElementText().trimmed();
        }
        else if (name == QLatin1String("embedinfo"))
        {
            bool ok = false;
            const int type = reader.attributes().value(QLatin1String("type")).toInt(&ok);
            if (ok && type > 0)
                drop_axis();
        }
        else if (name == QLatin1String("LABEL") && collecting)
        {
            double v = 0.0;
            if (read_breakpoint(reader.attributes().value(QLatin1String("value")).trimmed(), v))
                collected.append(v);
            else
            {
                // One unreadable label drops the whole axis; with collecting off, its later labels
                // are ignored.
                drop_axis();
                collecting = false;
            }
        }
    }

    void end_element()
    {
        const QStringView name = reader.name();
        if (name == QLatin1String("XDFTABLE"))
            complete_table();
        else if (name == QLatin1String("XDFAXIS"))
        {
            if (table_axis* axis = lettered_axis())
                axis->values = collected;
            drop_axis();
            collecting = false;
        }
        else if (name == QLatin1String("units") && !lettered_axis())
            letter = QChar();
    }

    // The axis the current letter fills: x or y, else none.
    table_axis* lettered_axis()
    {
        if (letter == QLatin1Char('x'))
            return &current.x;
        if (letter == QLatin1Char('y'))
            return &current.y;
        return nullptr;
    }

    void drop_axis()
    {
        collected.clear();
        letter = QChar();
    }

    void complete_table()
    {
        if (current.y.get_count() < 2)
        {
            // Example: a table with labels only on x (y holding 0 or 1 values) becomes 2D, with
            // x's breakpoints moved to y and x left empty.
            current.y = current.x;
            current.x.clear();
        }
        // A single X breakpoint is no axis.
        if (current.x.get_count() == 1)
            current.x.clear();
        current.x.guess_precision();
        current.y.guess_precision();
        // X must be valid or empty, the empty case being a 2D table.
        if (current.y.is_valid() && (current.x.is_valid() || current.x.values.isEmpty()))
            tables.append(current);
    }

    QXmlStreamReader& reader;
    QList<table_geometry> tables;
    table_geometry current;
    QList<double> collected;
    QChar letter;
    bool collecting = false;
};
} // namespace

QList<table_geometry> parse_xdf(QXmlStreamReader& reader)
{
    return xdf_parse(reader).run();
}
