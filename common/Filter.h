#pragma once
// Typed record filters for the table layer.
//
// A filter is a small expression tree of comparisons between a field of the
// table and a value, joined by and/or/not. The table layer renders it to SQL
// with every value bound as a parameter and every field name checked against
// the table's definition, so nothing a user types can change a query.
//
// Comparisons treat an empty number or flag as 0 and an empty text as "", as
// the club's code always has; an empty date matches only isNull().
//
//   Filter current = (Field("MEM_LEFT") != true) || (Field("MEM_TOT_UNITS_HELD") > 0)
//                    || (Field("MEM_CASH_DUE") > 0);

#include <QString>
#include <QVariant>
#include <memory>

struct TableDef;

class Filter {
public:
    enum class Op { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual, EqualNoCase, IsNull, NotNull };

    Filter() = default;  // the empty filter: every record
    static Filter compare(const QString& field, Op op, const QVariant& value = {});
    static Filter isNull(const QString& field) { return compare(field, Op::IsNull); }
    static Filter notNull(const QString& field) { return compare(field, Op::NotNull); }
    // Field one of the values (an empty list matches nothing).
    static Filter oneOf(const QString& field, const QVariantList& values);

    bool isEmpty() const { return !m_node; }

    Filter operator&&(const Filter& other) const;
    Filter operator||(const Filter& other) const;
    Filter operator!() const;

    // SQL for the WHERE clause with "?" for each value appended to params.
    // Raises PellError when a field is not one of the table's.
    QString toSql(const TableDef& table, QVariantList& params) const;

    struct Node;

private:
    explicit Filter(std::shared_ptr<const Node> node) : m_node(std::move(node)) {}
    std::shared_ptr<const Node> m_node;
};

// A field of the table, for writing filters as comparisons.
class Field {
public:
    explicit Field(QString name) : m_name(std::move(name)) {}
    explicit Field(const char* name) : m_name(QString::fromLatin1(name)) {}
    Filter operator==(const QVariant& v) const { return Filter::compare(m_name, Filter::Op::Equal, v); }
    Filter operator!=(const QVariant& v) const { return Filter::compare(m_name, Filter::Op::NotEqual, v); }
    Filter operator<(const QVariant& v) const { return Filter::compare(m_name, Filter::Op::Less, v); }
    Filter operator<=(const QVariant& v) const { return Filter::compare(m_name, Filter::Op::LessEqual, v); }
    Filter operator>(const QVariant& v) const { return Filter::compare(m_name, Filter::Op::Greater, v); }
    Filter operator>=(const QVariant& v) const { return Filter::compare(m_name, Filter::Op::GreaterEqual, v); }
    Filter sameText(const QString& v) const { return Filter::compare(m_name, Filter::Op::EqualNoCase, v); }
    Filter isNull() const { return Filter::isNull(m_name); }
    Filter notNull() const { return Filter::notNull(m_name); }

private:
    QString m_name;
};

// A value converted to what the field stores (dates as ISO text, flags 0/1).
QVariant storedValue(const TableDef& table, int fieldIndex, const QVariant& value);
