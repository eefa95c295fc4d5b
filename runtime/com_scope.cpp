#include "com_scope.h"

ComScope::ComScope(DWORD model)
{
    const auto initialize = ole32_.Find<decltype(&CoInitializeEx)>("CoInitializeEx");
    const HRESULT result = initialize ? initialize(nullptr, model) : E_NOTIMPL;
    started_ = SUCCEEDED(result) && ole32_.Find<decltype(&CoUninitialize)>("CoUninitialize");
    usable_ = SUCCEEDED(result) || result == RPC_E_CHANGED_MODE;
}

ComScope::~ComScope()
{
    if (started_) ole32_.Find<decltype(&CoUninitialize)>("CoUninitialize")();
}

HRESULT ComScope::Create(const CLSID& type, const IID& asked, void** object) const
{
    const auto create = ole32_.Find<decltype(&CoCreateInstance)>("CoCreateInstance");
    if (!usable_ || !create) return E_NOTIMPL;
    return create(type, nullptr, CLSCTX_INPROC_SERVER, asked, object);
}

void ComScope::FreeTaskMemory(void* memory) const
{
    if (const auto free = ole32_.Find<decltype(&CoTaskMemFree)>("CoTaskMemFree")) free(memory);
}
