#pragma once

#include <QString>

#include <exception>
#include <string>

// An error that ends a command at its failing step; the window shows its
// message in the error box.
class CommandError : public std::exception {
public:
    explicit CommandError(QString message)
        : message_(std::move(message))
        , utf8_(message_.toStdString())
    {
    }
    const QString& message() const { return message_; }
    const char* what() const noexcept override { return utf8_.c_str(); }

private:
    QString message_;
    std::string utf8_;
};
