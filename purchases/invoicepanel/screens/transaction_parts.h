// What the panel's transactions share: the document key they write to,
// shown on their first line, and a row of captioned entry fields.
#pragma once

#include <string>
#include <vector>

#include <QGridLayout>

#include "platform/screens/field_lines.h"
#include "platform/screens/fields.h"
#include "platform/screens/form.h"
#include "purchases/invoicepanel/invoice_lines.h"

namespace nax::purchases::invoicepanel::screens {

// The key line ("Comprobante" type, number, "Proveedor" supplier) and,
// when line > 0, "Línea" and its number; answers the grid the fields go on.
nax::screens::FieldRows keyRows(nax::screens::Form& form, const InvoiceKey& key, int line);

// A decimal entry named `name` with `places` decimals, naming itself by
// `caption` when it refuses what is typed.
nax::screens::DecimalField* decimalEntry(QWidget* parent, const char* name, int places, const char* caption);
// The entry of an amount or quantity stored in `table`.`column`, named for
// the column: it refuses, where it is typed, what the column cannot hold,
// naming itself by `caption`.
nax::screens::DecimalField* columnEntry(QWidget* parent, const char* table, const char* column, int places,
                                        const char* caption, bool negative = true);

// A refusal that the document no longer takes (confirmed, or gone): the
// transaction closes after saying it; any other refusal keeps it open.
bool closesTransaction(const std::string& refusal);

}  // namespace nax::purchases::invoicepanel::screens
