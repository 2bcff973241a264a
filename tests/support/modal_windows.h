// Driving the program's modal windows in Qt tests, offscreen.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <memory>

namespace quelmar::testing {

inline QtMessageHandler previousHandler = nullptr;

// The offscreen platform warns about every window it cannot place; nothing else is silenced.
inline void filterPlatformWarnings(QtMsgType type, const QMessageLogContext& context,
                                   const QString& message) {
    if (message.contains("This plugin does not support")) return;
    previousHandler(type, context, message);
}

// Acts on the next modal window of type T once it is open. Whatever is still open after five
// seconds is closed, so a test that goes wrong fails instead of hanging. Never assert inside
// act: record what is seen and check it afterwards.
template <typename T>
inline void whenModal(std::function<void(T*)> act) {
    auto* timer = new QTimer;
    auto waited = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, waited, act] {
        if (auto* window = qobject_cast<T*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            act(window);
            return;
        }
        if ((*waited += 10) > 5000) {
            timer->stop();
            timer->deleteLater();
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                dialog->reject();
            }
        }
    });
    timer->start(10);
}

// Answers the next message box with the given button and records its text.
inline void answerMessage(QString* text, QMessageBox::StandardButton button = QMessageBox::Ok) {
    whenModal<QMessageBox>([text, button](QMessageBox* box) {
        *text = box->text();
        box->button(button)->click();
    });
}

}  // namespace quelmar::testing
