#pragma once

#include <QString>
#include <exception>

namespace platform {

// Base of every exception the system raises: it carries the Portuguese
// message that the top-level handler shows to the user.
class Exception : public std::exception {
public:
    explicit Exception(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}
    const QString& message() const noexcept { return m_message; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// An index outside 0 .. Count - 1 of an owning list.
class EArgumentOutOfRange : public Exception {
public:
    using Exception::Exception;
};

// A text that cannot be read as a number or a date.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// Integer or fixed-point overflow.
class EOverflow : public Exception {
public:
    using Exception::Exception;
};

// A file that cannot be read, created or written.
class EFileError : public Exception {
public:
    using Exception::Exception;
};

} // namespace platform
