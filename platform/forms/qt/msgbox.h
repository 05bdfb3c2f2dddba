#pragma once
// The message box on the toolkit: a modal dialog centred on the screen.

#include "forms/dialogs.h"

namespace forms::qt {

// Shows the box and waits for the answer.
TModalResult RunMessageBox(const TMessageBoxInfo& info);

}  // namespace forms::qt
