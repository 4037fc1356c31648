/*
 * Describes the item table to the dBase engine and checks existing table files against it. The 22
 * schema fields become the field definitions of a new table. A file counts as an item table when
 * its field names match the schema in order. The check first clears a production index flag whose
 * index file is gone.
 */
#include "model/ItemTable.h"

#include "model/ItemSchema.h"
#include "platform/dbase/TableNames.h"
#include "platform/dbase/TableProbe.h"
#include "platform/text/AsciiCase.h"

#include <sys/stat.h>

namespace model {

std::vector<dbase::FieldDef> itemTableFieldDefs() {
    std::vector<dbase::FieldDef> defs;
    defs.reserve(ItemFields.size());
    for (const ItemField& field : ItemFields) {
        dbase::FieldDef def;
        def.name = field.tableName;
        switch (field.kind) {
        case FieldKind::Text:
            def.type = dbase::FieldType::Character;
            def.length = field.width;
            break;
        // The widest value, -2147483648, takes exactly these 11 characters.
        case FieldKind::Integer: // room for every 32-bit whole number with its sign
            def.type = dbase::FieldType::Numeric;
            def.length = 11;
            break;
        case FieldKind::Float: // money with four decimals, as dBase engines store it
            def.type = dbase::FieldType::Numeric;
            def.length = 20;
            def.decimals = 4;
            break;
        case FieldKind::Date:
            def.type = dbase::FieldType::Date;
            // dBase keeps a date as eight characters, year, month and day (YYYYMMDD).
            def.length = 8;
            break;
        }
        defs.push_back(def);
    }
    return defs;
}

void RemoveMDXByte(const std::string& path) {
    dbase::clearProductionIndexFlag(path);
}

bool CheckDBaseFormat(const std::string& path) {
    const dbase::TableStructure table = dbase::readTableStructure(path);
    // The flag is cleared only in a file the engine has read as a dBase table.
    struct stat index {};
    // Any failure of stat, not only a missing file, counts as no index and clears the flag.
    // readTableStructure has already thrown for a file that is no table.
    if (table.productionIndexFlag && ::stat(dbase::resolveIndexPath(path).c_str(), &index) != 0)
        RemoveMDXByte(path);
    return hasItemTableFields(table.fields);
}

bool DBaseInUse(const std::string& path) {
    return dbase::tableInUse(path);
}

bool hasItemTableFields(const std::vector<dbase::FieldLayout>& fields) {
    // A field count other than 22 fails at once, before any name is compared.
    if (fields.size() != ItemFields.size()) {
        return false;
    }
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // Names are compared ignoring ASCII case only, so a field stored as "DESCRIPTIO" matches
        // "Descriptio".
        if (!text::equalsIgnoringAsciiCase(fields[i].def.name, ItemFields[i].tableName)) {
            return false;
        }
    }
    return true;
}

} // namespace model
