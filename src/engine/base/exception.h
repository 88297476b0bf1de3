#pragma once

#include <stdexcept>
#include <string>

namespace engine {

/// The root of the errors that the engine and the game throw. Handlers catch `std::exception`.
class Exception : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class InvalidOperationException : public Exception {
public:
    using Exception::Exception;
};

class NotSupportedException : public Exception {
public:
    using Exception::Exception;
};

/// An operation that a class declares and does not do.
class NotImplementedException : public Exception {
public:
    using Exception::Exception;
    NotImplementedException() : Exception("The method or operation is not implemented.") {}
};

class ArgumentException : public Exception {
public:
    using Exception::Exception;
};

class ArgumentNullException : public ArgumentException {
public:
    using ArgumentException::ArgumentException;
};

class OutOfRangeException : public ArgumentException {
public:
    using ArgumentException::ArgumentException;
};

class KeyNotFoundException : public Exception {
public:
    using Exception::Exception;
};

/// An empty reference or delegate was used, or one whose target has been released.
class NullReferenceException : public Exception {
public:
    using Exception::Exception;
};

class InvalidCastException : public Exception {
public:
    using Exception::Exception;
};

class FormatException : public Exception {
public:
    using Exception::Exception;
};

class IOException : public Exception {
public:
    using Exception::Exception;
};

} // namespace engine
