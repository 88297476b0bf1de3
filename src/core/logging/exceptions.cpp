#include "core/logging/exceptions.h"

#include "engine/reflect/register.h"

QUOR_REGISTER(ExceptionHandler) {}

std::string& ExceptionHandler::SystemPopupError() {
    static std::string s_SystemPopupError;
    return s_SystemPopupError;
}
