// The kernel library in one include: the array object, the class library,
// text, token and XML helpers, amounts in words, dates and files, mail,
// desktop integration, the basics, the export cursor, spreadsheets and
// pivot tables. Everything is in namespace nax.
#pragma once

#include "kernel/amount_words.h"
#include "kernel/array.h"
#include "kernel/basics.h"
#include "kernel/class_library.h"
#include "kernel/dates_files.h"
#include "kernel/desktop.h"
#include "kernel/export_cursor.h"
#include "kernel/mail.h"
#include "kernel/pivot.h"
#include "kernel/process.h"
#include "kernel/spreadsheet.h"
#include "kernel/table_reader.h"
#include "kernel/text.h"
#include "kernel/tokenizer.h"
#include "kernel/value.h"
#include "kernel/xml_text.h"
