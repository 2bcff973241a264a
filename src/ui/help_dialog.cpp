#include "ui/help_dialog.h"

#include <QPlainTextEdit>
#include <QPushButton>

#include "ui/program_look.h"

namespace quelmar::ui {

HelpDialog::HelpDialog(const std::string& text, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName("helpform");
    setWindowTitle("Quelmar 5.2 Help File");
    const Twips twips(this);
    setFixedSize(twips(7020), twips(4755));

    auto* help = new QPlainTextEdit(this);
    help->setObjectName("helpText1");
    help->setReadOnly(true);
    help->setLineWrapMode(QPlainTextEdit::NoWrap);
    help->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    help->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    help->setFont(interfaceFont(9.75));
    help->setPlainText(displayText(text));
    help->setGeometry(twips.rect(0, 0, 7020, 4140));

    auto* done = new QPushButton("Done", this);
    done->setObjectName("Command1");
    done->setDefault(true);
    done->setGeometry(twips.rect(2880, 4230, 1215, 375));
    connect(done, &QPushButton::clicked, this, &HelpDialog::accept);
}

}  // namespace quelmar::ui
