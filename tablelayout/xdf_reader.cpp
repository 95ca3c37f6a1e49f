#include "tablelayout/xdf_reader.h"

#include "seams/budgets.h"
#include "tablelayout/axis_text.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QXmlStreamReader>

#include <algorithm>
#include <optional>

namespace
{
// Invalid bytes become U+0000, which no XML text may hold: the first one gives the line.
constexpr auto decoding_flags = QStringConverter::Flag::ConvertInvalidToNull;

// The encoding the XML declaration at the start of the bytes names; empty when none.
QByteArray declared_encoding(const QByteArray& data)
{
    static const QRegularExpression declared(
        QStringLiteral(R"(^<\?xml\s[^>]*\bencoding\s*=\s*["']([A-Za-z][A-Za-z0-9._-]*))"));
    // A declaration is a line at most; the first kilobyte holds it.
    return declared.match(QString::fromLatin1(data.left(1024))).captured(1).toLatin1();
}

QString at_line(QStringView text, qsizetype pos, const QString& reason)
{
    return reason + QStringLiteral(" (line %1)").arg(text.first(pos).count(u'\n') + 1);
}

// Just past the first `end` at or after `from`; the end of the text when there is none.
qsizetype past(QStringView text, QStringView end, qsizetype from)
{
    const qsizetype at = text.indexOf(end, from);
    return at < 0 ? text.size() : at + end.size();
}

// The first piece of markup that Qt's reader would work on without bound, as an error;
// empty when there is none. One pass: comments, CDATA sections, processing instructions
// and quoted values are stepped over, so that nothing in them counts.
QString unbounded_markup(QStringView text)
{
    qsizetype pos = 0;
    while ((pos = text.indexOf(u'<', pos)) >= 0)
    {
        const QStringView rest = text.sliced(pos);
        if (rest.startsWith(u"<!--"))
            pos = past(text, u"-->", pos + 4);
        else if (rest.startsWith(u"<![CDATA["))
            pos = past(text, u"]]>", pos + 9);
        else if (rest.startsWith(u"<?"))
            pos = past(text, u"?>", pos + 2);
        else
        {
            // A tag, or a declaration such as the document type, whose '[' opens its own
            // declarations.
            const bool declaration = rest.startsWith(u"<!");
            qsizetype attributes = 0;
            QChar quote;
            qsizetype i = pos + 1;
            for (; i < text.size() && (!quote.isNull() || text[i] != u'>'); ++i)
            {
                const QChar c = text[i];
                if (!quote.isNull())
                    quote = c == quote ? QChar() : quote;
                else if (c == u'"' || c == u'\'')
                    quote = c;
                else if (declaration && c == u'[')
                    return at_line(text, pos, QStringLiteral("document type with declarations"));
                else if (c == u'=' && ++attributes > budgets::xdf_tag_attributes)
                    return at_line(
                        text, pos,
                        QStringLiteral("tag with more than %1 attributes").arg(budgets::xdf_tag_attributes));
            }
            pos = i;
        }
    }
    return {};
}

// The parse of one document: the table being read and the labels of the axis being read.
class xdf_parse
{
public:
    explicit xdf_parse(QXmlStreamReader& xml) : reader_(xml) {}

    QList<table_geometry> run()
    {
        int depth = 0;
        while (!reader_.atEnd())
        {
            switch (reader_.readNext())
            {
            case QXmlStreamReader::StartElement:
                if (++depth > budgets::xdf_depth)
                {
                    reader_.raiseError(
                        QStringLiteral("elements nested deeper than %1").arg(budgets::xdf_depth));
                    break;
                }
                start_element();
                // The text reads of title and units consume their end element.
                if (reader_.isEndElement())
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
        return tables_;
    }

private:
    void start_element()
    {
        const QStringView name = reader_.name();
        if (name == QLatin1String("XDFTABLE"))
        {
            current_.clear();
            collected_.clear();
        }
        else if (name == QLatin1String("title"))
            current_.name = reader_.readElementText().trimmed();
        else if (name == QLatin1String("XDFAXIS"))
        {
            const QStringView id = reader_.attributes().value(QLatin1String("id"));
            letter_ = id.isEmpty() ? QChar() : id.front();
            collecting_ = true;
        }
        else if (name == QLatin1String("units"))
        {
            if (table_axis* axis = lettered_axis())
                axis->name = reader_.readElementText().trimmed();
        }
        else if (name == QLatin1String("embedinfo"))
        {
            bool ok = false;
            const int type = reader_.attributes().value(QLatin1String("type")).toInt(&ok);
            if (ok && type > 0)
                drop_axis();
        }
        else if (name == QLatin1String("LABEL") && collecting_)
        {
            double v = 0.0;
            if (read_breakpoint(reader_.attributes().value(QLatin1String("value")).trimmed(), v))
                collected_.append(v);
            else
            {
                drop_axis();
                collecting_ = false;
            }
        }
    }

    void end_element()
    {
        const QStringView name = reader_.name();
        if (name == QLatin1String("XDFTABLE"))
            complete_table();
        else if (name == QLatin1String("XDFAXIS"))
        {
            if (table_axis* axis = lettered_axis())
                axis->values = collected_;
            drop_axis();
            collecting_ = false;
        }
        else if (name == QLatin1String("units") && !lettered_axis())
            letter_ = QChar();
    }

    // The axis the current letter fills: x or y, else none.
    table_axis* lettered_axis()
    {
        if (letter_ == QLatin1Char('x'))
            return &current_.x;
        if (letter_ == QLatin1Char('y'))
            return &current_.y;
        return nullptr;
    }

    void drop_axis()
    {
        collected_.clear();
        letter_ = QChar();
    }

    void complete_table()
    {
        if (current_.y.get_count() < 2)
        {
            current_.y = current_.x;
            current_.x.clear();
        }
        if (current_.x.get_count() == 1)
            current_.x.clear();
        current_.x.guess_precision();
        current_.y.guess_precision();
        if (current_.y.is_valid() && (current_.x.is_valid() || current_.x.values.isEmpty()))
            tables_.append(current_);
    }

    QXmlStreamReader& reader_;
    QList<table_geometry> tables_;
    table_geometry current_;
    QList<double> collected_;
    QChar letter_;
    bool collecting_ = false;
};
} // namespace

xdf_text decode_xdf(const QByteArray& data)
{
    // A byte order mark or the pattern of the first '<' (UTF-16, UTF-32) decides; else the
    // declaration; else UTF-8.
    const std::optional<QStringConverter::Encoding> marked = QStringConverter::encodingForData(data, u'<');
    const QByteArray declared = marked ? QByteArray() : declared_encoding(data);
    QStringDecoder decoder = declared.isEmpty()
                                 ? QStringDecoder(marked.value_or(QStringConverter::Utf8), decoding_flags)
                                 : QStringDecoder(declared.constData(), decoding_flags);
    if (!decoder.isValid())
        return {{}, QStringLiteral("unsupported encoding %1 (line 1)").arg(QString::fromLatin1(declared))};
    xdf_text decoded;
    decoded.text = decoder.decode(data);
    if (decoder.hasError())
        decoded.error =
            at_line(decoded.text, std::max(qsizetype(0), decoded.text.indexOf(QChar())),
                    QStringLiteral("bytes not valid in %1").arg(QString::fromLatin1(decoder.name())));
    else
        decoded.error = unbounded_markup(decoded.text);
    return decoded;
}

QList<table_geometry> parse_xdf(QXmlStreamReader& reader)
{
    // XDF declares no namespaces, and Qt's reader searches every declaration in scope at each
    // start tag: nested tags full of them took minutes.
    reader.setNamespaceProcessing(false);
    return xdf_parse(reader).run();
}
