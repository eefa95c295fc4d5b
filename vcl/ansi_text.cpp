/*
 * Lowers the copied text in its own buffer; empty text returns unchanged.
 */
#include "ansi_text.h"

#include <windows.h>

std::string AnsiLowerCase(std::string text)
{
    if (!text.empty()) CharLowerBuffA(text.data(), static_cast<DWORD>(text.size()));
    return text;
}
