// Exceptions of the host database layer.
//
// The library throws kaSimpleException for operations that an implementation
// does not offer; callers catch it as std::exception.
#pragma once

#include <exception>
#include <string>

#include "vela/platform/Export.h"

class VELA_API kaException : public std::exception {
public:
    kaException();
    ~kaException() override;
};

class VELA_API kaSimpleException : public kaException {
public:
    explicit kaSimpleException(const char* message);
    ~kaSimpleException() override;
    kaSimpleException(const kaSimpleException&);
    kaSimpleException& operator=(const kaSimpleException&);

    const char* what() const noexcept override;

private:
    std::string message_;
};
