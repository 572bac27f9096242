/*
 * Defines the exception classes' special members out of line and keeps the message as an owned
 * copy, a null message becoming empty text.
 */
#include "vela/platform/HostException.h"

kaException::kaException() = default;
kaException::~kaException() = default;

kaSimpleException::kaSimpleException(const char* message) : message_(message ? message : "") {}
kaSimpleException::~kaSimpleException() = default;
kaSimpleException::kaSimpleException(const kaSimpleException&) = default;
kaSimpleException& kaSimpleException::operator=(const kaSimpleException&) = default;

const char* kaSimpleException::what() const noexcept { return message_.c_str(); }
