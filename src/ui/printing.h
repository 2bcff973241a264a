// Choosing the printer for a report or a picture.
#pragma once

class QPrinter;
class QString;
class QWidget;

namespace quelmar::ui {

// Shows the print dialog for the printer over owner; on a machine without a printer the page
// becomes the PDF file pdfName in the home folder, which the dialog lets the user rename. False
// when the user cancelled.
bool askForPrinter(QPrinter& printer, QWidget* owner, const QString& pdfName);

}  // namespace quelmar::ui
