// Prints a list as a table: on every page the document's title and the column
// headings, then the rows in the order the list shows them, over as many pages as
// they need, as a print job (or PDF) named by the title. Columns share the page width in the
// proportions of their default widths.
#pragma once

class BankTableModel;
class QPrinter;
class QString;

// Returns the number of pages printed; 0 when the printer could not be started.
int printList(QPrinter& printer, const BankTableModel& model, const QString& title);
