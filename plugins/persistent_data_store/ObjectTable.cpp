/*
 * Works out the table of one class and the SQL text for its rows. Each attribute's specification
 * is turned into a kind and then a storage type; the wanted columns are matched with those in the
 * database by the "#<id>" ending, and what is missing is created. The statements are built last,
 * because matching can replace a column's name with an older one. In the whole-row INSERT and
 * UPDATE, ?1 is the kaid and the attributes follow from ?2, whereas a single column's UPDATE takes
 * the value first and the kaid second.
 */
#include "ObjectTable.h"

#include <cstdio>
#include <cstring>
#include <map>

#include "ValueBlob.h"
#include "vela/data/DataError.h"
#include "vela/data_adaptor/Attribute.h"
#include "vela/data/LogicalType.h"
#include "vela/schema_provider/Attribute.h"

namespace vela {
namespace persistent_data_store {

namespace {

using data::LogicalType;

// The tests run from the special types to the Basic ones, and whatever passes none of them is
// reported. data::report has to throw, as no value is returned after it.
ObjectTable::Kind kindOf(const data::DataSpecification* spec, const char* attributeName) {
    const LogicalType::type type = spec->logicalType();
    if (type == LogicalType::String) {
        switch (spec->encoding()) {
            case data::StringEncoding::Utf8:
                return ObjectTable::Kind::Utf8;
            case data::StringEncoding::Utf16:
                return ObjectTable::Kind::Utf16;
            case data::StringEncoding::Utf32:
                return ObjectTable::Kind::Utf32;
            default:
                return ObjectTable::Kind::Bytes;
        }
    }
    if (type == LogicalType::Reference) return ObjectTable::Kind::Reference;
    if ((type == LogicalType::List || type == LogicalType::Set || type == LogicalType::Map ||
         type == LogicalType::Object) &&
        isEncodable(spec))
        return ObjectTable::Kind::Encoded;
    // The mask test accepts a type only if all its bits lie within Basic. Zero would pass that
    // test too, so it is ruled out first.
    if (type != 0 && (type & LogicalType::Basic) == type) {
        const unsigned short kind = spec->numericKind();
        if (kind == 6 || kind == 9) return ObjectTable::Kind::Real;
        if (kind != data::DataSpecification::NoNumericKind) return ObjectTable::Kind::Integer;
        return ObjectTable::Kind::Raw;
    }
    const std::string detail = std::string("the persistent store cannot keep values of ") + spec->toString() +
                               " (attribute \"" + attributeName + "\")";
    data::report(data::DataError::InvalidArgument, detail.c_str(), "attribute");
}

store::Storage storageOf(ObjectTable::Kind kind) {
    switch (kind) {
        case ObjectTable::Kind::Integer:
        case ObjectTable::Kind::Reference:
            return store::Storage::Integer;
        case ObjectTable::Kind::Real:
            return store::Storage::Real;
        case ObjectTable::Kind::Utf8:
            return store::Storage::Text;
        // Raw, Bytes, Utf16, Utf32 and Encoded all end here; a new kind would also become a BLOB
        // unless it gets a case of its own.
        default:
            return store::Storage::Blob;
    }
}

}  // namespace

std::string ObjectTable::quoted(const std::string& name) { return store::quoted(name); }

ObjectTable::ObjectTable(store::Connection& connection, const data::Class& objectClass)
    : classNumber_(objectClass.classNumber()) {
    char number[16];
    std::snprintf(number, sizeof number, "%08X", classNumber_);
    const std::string className = objectClass.name();
    // The length passed along marks where the name part ends, so that cutting spares the number.
    // Class "Part" with number 255 asks for "Part:000000FF" with length 4.
    name_ = connection.tableName(className + ":" + number, className.size());
    specialsAsBytes_ = !connection.keepsEveryReal();
    const unsigned count = objectClass.numberOfAttributes();
    for (unsigned position = 0; position < count; ++position) {
        data::Attribute attribute = objectClass.attribute(position);
        data_adaptor::Attribute* adaptor = attribute.adaptor();
        data::DataSpecification* spec = adaptor->attributeValueSpecification();
        if (spec == nullptr) data::report(data::DataError::NullDataSpecification);
        // An attribute without a name still gets a usable column: id 7 gives "#7", which is all
        // the matching below needs.
        const char* attributeName = adaptor->name() != nullptr ? adaptor->name() : "";
        Column column{connection.columnName(std::string(attributeName) + "#" + std::to_string(adaptor->id()),
                                            std::strlen(attributeName)),
                      spec, kindOf(spec, attributeName), std::string()};
        columns_.push_back(std::move(column));
    }

    // Made, or completed, in one transaction under the lock of the class's
    // table, so that two processes making the first objects of a class at
    // once agree on the table. A column is found by its attribute id, so
    // one made before the attribute was renamed keeps serving it. The
    // columns are read first without the lock: a table laid out already
    // (the common case) needs no write.
    std::map<std::string, std::string> present;  // by "#<id>"
    auto readColumns = [&] {
        present.clear();
        store::Use info(connection, connection.columnsOfTable());
        info->bind(1, name_);
        while (info->step()) {
            const std::string column = info->text(0);
            // The last mark is taken because an attribute's name may contain one itself: "a#b#12"
            // is filed under "#12". The kaid column has no mark and is filed under its whole name.
            const std::string::size_type mark = column.rfind('#');
            present.emplace(mark == std::string::npos ? column : column.substr(mark), column);
        }
    };
    // Takes over the stored names until a column is missing. Names replaced before that do no
    // harm, since they end in the same "#<id>" and are found again in the second pass.
    auto complete = [&] {
        for (Column& column : columns_) {
            auto found = present.find(column.name.substr(column.name.rfind('#')));
            if (found == present.end()) return false;
            column.name = found->second;
        }
        return true;
    };
    readColumns();
    // A table that exists has at least the kaid column, so an empty answer means there is no
    // table. That test is needed beside complete(), which is true at once for a class without
    // attributes.
    if (present.empty() || !complete()) {
        store::Transaction transaction(connection);
        connection.lockLayout(classNumber_);
        // Another process may have made or extended the table between the first reading and the
        // lock, so the earlier answer cannot be used.
        readColumns();
        if (present.empty()) {
            std::string create = "CREATE TABLE " + quoted(name_) + "(kaid " +
                                 connection.typeName(store::Storage::Integer) + " PRIMARY KEY";
            for (const Column& column : columns_)
                create += ", " + quoted(column.name) + " " + connection.typeName(storageOf(column.kind));
            create += ")";
            connection.execute(create.c_str());
        } else {
            for (Column& column : columns_) {
                auto found = present.find(column.name.substr(column.name.rfind('#')));
                if (found != present.end()) {
                    column.name = found->second;
                    continue;
                }
                // Objects stored before the column was added hold NULL in it.
                connection.execute(("ALTER TABLE " + quoted(name_) + " ADD COLUMN " + quoted(column.name) + " " +
                                    connection.typeName(storageOf(column.kind)))
                                       .c_str());
            }
        }
        transaction.commit();
    }

    for (Column& column : columns_)
        column.update = "UPDATE " + quoted(name_) + " SET " + quoted(column.name) + " = ?1 WHERE kaid = ?2";

    insert_ = "INSERT INTO " + quoted(name_) + "(kaid";
    std::string values = "?1";
    select_ = "SELECT ";
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        insert_ += ", " + quoted(columns_[i].name);
        // The first attribute, at i = 0, is ?2, because ?1 is taken by the kaid.
        values += ", ?" + std::to_string(i + 2);
        select_ += (i == 0 ? "" : ", ") + quoted(columns_[i].name);
    }
    insert_ += ") VALUES(" + values + ")";
    // Without attributes the SELECT still needs something to fetch; the kaid then shows whether
    // the row exists.
    if (columns_.empty()) select_ += "kaid";
    // Must be built before the FROM part is added to select_. Dropping the 7 characters of "SELECT
    // " leaves the column list, so columns "a#1" and "b#2" are fetched as kaid, "a#1", "b#2".
    range_ = "SELECT kaid" + (columns_.empty() ? std::string() : ", " + select_.substr(7)) + " FROM " +
             quoted(name_) + " WHERE kaid >= ?1 AND kaid <= ?2 ORDER BY kaid";
    select_ += " FROM " + quoted(name_) + " WHERE kaid = ?1";
    delete_ = "DELETE FROM " + quoted(name_) + " WHERE kaid = ?1";
    // Setting kaid to itself changes nothing, but it keeps the statement valid for a class without
    // attributes and lets each further column begin with a comma.
    updateAll_ = "UPDATE " + quoted(name_) + " SET kaid = ?1";
    for (std::size_t i = 0; i < columns_.size(); ++i)
        updateAll_ += ", " + quoted(columns_[i].name) + " = ?" + std::to_string(i + 2);
    updateAll_ += " WHERE kaid = ?1";
}

}  // namespace persistent_data_store
}  // namespace vela
