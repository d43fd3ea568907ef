/*
 * Builds immutable filter trees of shared Nodes and renders them to a WHERE clause with bound
 * parameters. The combining operators share subtrees through shared_ptr instead of copying them,
 * and a Filter with no node means every record. toSql hands the tree to render, which checks each
 * field with requireField, converts each value with storedValue and appends parameters in the
 * order their "?" marks appear. Empty fields are settled in the SQL itself, so they compare as 0
 * or "", and an empty date matches no comparison or list.
 */
#include "Filter.h"

#include "FieldValue.h"
#include "PellError.h"
#include "Schema.h"
#include "Sqlite.h"

#include <QDate>
#include <cmath>
#include <vector>

// kind decides which members count: Compare uses field, op and value; OneOf uses field and values;
// And and Or use left and right; Not uses only left.
struct Filter::Node {
    enum class Kind { Compare, OneOf, And, Or, Not };
    Kind kind = Kind::Compare;
    QString field;
    Op op = Op::Equal;
    QVariant value;
    QVariantList values;
    std::shared_ptr<const Node> left;
    std::shared_ptr<const Node> right;
};

namespace {

using Node = Filter::Node;

// The column as comparisons read it: empty numbers and flags as 0, empty
// texts as "".
QString filterColumnExpression(const TableDef& table, int fieldIndex)
{
    const FieldDef& field = table.fields[fieldIndex];
    const QString column = sqlIdentifier(field.name);
    switch (field.type) {
    case FieldType::Float:
    case FieldType::Int32:
    case FieldType::AutoInc:
    case FieldType::Bool:
        return QLatin1String("IFNULL(") + column + QLatin1String(", 0)");
    case FieldType::Text:
    case FieldType::Memo:
        return QLatin1String("IFNULL(") + column + QLatin1String(", '')");
    case FieldType::Date:
        // A date column stays bare, so an empty date stays NULL and is in no IN list.
        return column;
    }
    return column;
}


int requireField(const TableDef& table, const QString& field)
{
    const int index = table.fieldIndex(field);
    // An unknown name throws instead of reaching the SQL text, so only names from the table's
    // definition are ever written.
    if (index < 0)
        throw PellError(QStringLiteral("Field \"%1\" not found in table \"%2\"").arg(field, table.name));
    return index;
}

const char* opSql(Filter::Op op)
{
    switch (op) {
    case Filter::Op::Equal:
    case Filter::Op::EqualNoCase:
        return " = ";
    case Filter::Op::NotEqual:
        return " <> ";
    case Filter::Op::Less:
        return " < ";
    case Filter::Op::LessEqual:
        return " <= ";
    case Filter::Op::Greater:
        return " > ";
    case Filter::Op::GreaterEqual:
        return " >= ";
    // IsNull and NotNull never get here, because render handles them before calling opSql.
    default:
        return " = ";
    }
}

template <typename T>
bool holds(Filter::Op op, const T& a, const T& b)
{
    switch (op) {
    case Filter::Op::Equal:
    case Filter::Op::EqualNoCase:
        return a == b;
    case Filter::Op::NotEqual:
        return a != b;
    case Filter::Op::Less:
        return a < b;
    case Filter::Op::LessEqual:
        return a <= b;
    case Filter::Op::Greater:
        return a > b;
    case Filter::Op::GreaterEqual:
        return a >= b;
    // IsNull and NotNull hold for no pair of values.
    default:
        return false;
    }
}

// What an empty field reads as.
QVariant emptyReading(FieldType type)
{
    if (type == FieldType::Text || type == FieldType::Memo)
        return QString();
    // Numbers, flags and dates read as 0.0; render never uses this for a date.
    return 0.0;
}

// Whether an empty field, read as 0 or "", satisfies "field op value".
bool emptyMatches(FieldType type, Filter::Op op, const QVariant& value)
{
    switch (type) {
    case FieldType::Float:
    case FieldType::Int32:
    case FieldType::AutoInc:
    case FieldType::Bool:
        // A null value compares 0 with 0. With "> 5", 0 > 5 is false, so empty fields are
        // excluded; with "< 5", 0 < 5 is true, so they are included.
        return value.isNull() ? holds(op, 0.0, 0.0) : holds(op, 0.0, value.toDouble());
    case FieldType::Text:
    case FieldType::Memo:
        return holds(op, QString(), value.toString());
    case FieldType::Date:
        // An empty date satisfies no comparison.
        return false;
    }
    return false;
}

QString render(const Node& node, const TableDef& table, QVariantList& params)
{
    switch (node.kind) {
    case Node::Kind::And:
    case Node::Kind::Or: {
        // Rendered one side after the other: the parameters must follow the
        // order of their marks in the text.
        const QString left = render(*node.left, table, params);
        const QString right = render(*node.right, table, params);
        const QLatin1String join(node.kind == Node::Kind::And ? " AND " : " OR ");
        return QLatin1Char('(') + left + join + right + QLatin1Char(')');
    }
    case Node::Kind::Not:
        return QLatin1String("(NOT ") + render(*node.left, table, params) + QLatin1Char(')');
    case Node::Kind::OneOf: {
        // With no values the text is "0", which SQLite reads as false, and no field is looked up;
        // under a "not" it becomes "(NOT 0)", every record.
        if (node.values.isEmpty())
            return QStringLiteral("0");
        const int index = requireField(table, node.field);
        QStringList marks;
        for (const QVariant& v : node.values) {
            // Values are converted and bound in list order, one "?" each.
            params << storedValue(table, index, v);
            marks << QStringLiteral("?");
        }
        QString sql = filterColumnExpression(table, index) + QLatin1String(" IN (") + marks.join(QLatin1Char(','))
                      + QLatin1Char(')');
        // An empty date is in no list, also under a "not".
        if (table.fields[index].type == FieldType::Date)
            sql += QLatin1String(" AND ") + sqlIdentifier(table.fields[index].name) + QLatin1String(" IS NOT NULL");
        return QLatin1Char('(') + sql + QLatin1Char(')');
    }
    case Node::Kind::Compare:
        break;
    }
    // Only Compare nodes reach this point.
    const int index = requireField(table, node.field);
    const QString column = sqlIdentifier(table.fields[index].name);
    // IsNull and NotNull test the raw column and bind no value.
    if (node.op == Filter::Op::IsNull)
        return QLatin1Char('(') + column + QLatin1String(" IS NULL)");
    if (node.op == Filter::Op::NotNull)
        return QLatin1Char('(') + column + QLatin1String(" IS NOT NULL)");
    QVariant value = storedValue(table, index, node.value);
    // In a non-date field a null value becomes the empty reading, so "== null" finds the empty
    // fields; for dates it stays null.
    if (value.isNull() && table.fields[index].type != FieldType::Date)
        value = emptyReading(table.fields[index].type);
    params << value;
    // Field("X") > 5 on a whole-number field renders "(" + column + " > ? AND " + column + " IS
    // NOT NULL)" with 5 bound.
    QString sql = QLatin1Char('(') + column + QLatin1String(opSql(node.op)) + QLatin1Char('?');
    if (node.op == Filter::Op::EqualNoCase)
        sql += QLatin1String(" COLLATE NOCASE");
    // The plain comparison lets SQLite use the field's index. On an empty
    // field it gives neither true nor false, which a "not" around it would
    // keep, dropping the record either way; so the empty field is settled
    // here: added when its reading (0 or "") satisfies the comparison, and
    // otherwise ruled out explicitly, so that "not" then takes it in.
    if (emptyMatches(table.fields[index].type, node.op, value))
        sql += QLatin1String(" OR ") + column + QLatin1String(" IS NULL");
    else
        sql += QLatin1String(" AND ") + column + QLatin1String(" IS NOT NULL");
    return sql + QLatin1Char(')');
}

}  // namespace

Filter Filter::compare(const QString& field, Op op, const QVariant& value)
{
    auto node = std::make_shared<Node>();
    node->field = field;
    node->op = op;
    node->value = value;
    return Filter(std::move(node));
}

Filter Filter::oneOf(const QString& field, const QVariantList& values)
{
    auto node = std::make_shared<Node>();
    node->kind = Node::Kind::OneOf;
    node->field = field;
    node->values = values;
    return Filter(std::move(node));
}

Filter Filter::operator&&(const Filter& other) const
{
    // An empty side means every record, so "and" with it leaves the other side unchanged.
    if (isEmpty())
        return other;
    if (other.isEmpty())
        return *this;
    auto node = std::make_shared<Node>();
    node->kind = Node::Kind::And;
    node->left = m_node;
    node->right = other.m_node;
    return Filter(std::move(node));
}

Filter Filter::operator||(const Filter& other) const
{
    // Every record "or" anything is every record, so the result is the empty filter.
    if (isEmpty() || other.isEmpty())
        return Filter();
    auto node = std::make_shared<Node>();
    node->kind = Node::Kind::Or;
    node->left = m_node;
    node->right = other.m_node;
    return Filter(std::move(node));
}

Filter Filter::operator!() const
{
    auto node = std::make_shared<Node>();
    // The empty one-of node has no field; render returns "0" for it before any field lookup.
    if (isEmpty()) {
        // "Not every record" is no record: an empty one-of list.
        node->kind = Node::Kind::OneOf;
        return Filter(std::move(node));
    }
    node->kind = Node::Kind::Not;
    node->left = m_node;
    return Filter(std::move(node));
}

QString Filter::toSql(const TableDef& table, QVariantList& params) const
{
    // "1" is true in SQLite; no parameters are added.
    if (isEmpty())
        return QStringLiteral("1");
    return render(*m_node, table, params);
}


QVariant storedValue(const TableDef& table, int fieldIndex, const QVariant& value)
{
    if (value.isNull() || !value.isValid())
        return {};
    switch (table.fields[fieldIndex].type) {
    case FieldType::Float:
        return value.toDouble();
    case FieldType::Int32:
    case FieldType::AutoInc: {
        // A fraction compared with a whole-number field stays a fraction:
        // "held > 2.5" is not "held > 3".
        if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) {
            const double d = value.toDouble();
            if (d != std::trunc(d))
                return d;
        }
        return value.toLongLong();
    }
    case FieldType::Bool:
        return static_cast<qlonglong>(value.toBool() ? 1 : 0);
    case FieldType::Date:
        // A QDate or QDateTime becomes ISO text; a text is bound as given, and ISO texts compare
        // in date order as text.
        if (value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::QDateTime)
            return usrIsoDateText(value.toDate());
        return value.toString();
    case FieldType::Text:
    case FieldType::Memo:
        return value.toString();
    }
    return value;
}
