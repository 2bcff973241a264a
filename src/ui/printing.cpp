#include "ui/printing.h"

#include <QDialog>
#include <QDir>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace quelmar::ui {

bool askForPrinter(QPrinter& printer, QWidget* owner, const QString& pdfName) {
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QDir::home().filePath(pdfName));
    }
    QPrintDialog dialog(&printer, owner);
    dialog.setWindowTitle("Print");
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace quelmar::ui
