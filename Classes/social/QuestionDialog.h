// A question dialog on the running scene whose confirm button runs a
// function; the dialog keeps the function as long as it stands and closes
// itself either way. Game thread only.
#pragma once

#include <functional>
#include <string>

// Dialog type 1 (a question) of the default size at touch priority -1000,
// added to the running scene at `z`; nothing without a running scene.
void askQuestion(const std::string& text, int z, std::function<void()> onConfirm);
// An information dialog (type 3) of the default size at -1000, at `z`.
void showInstruction(const std::string& text, int z);
