#pragma once

#include <string>
#include <vector>

class QWidget;

namespace verdalix {

inline constexpr const char* kWarningsTitle = "Avvertenze sulle ipotesi";

// A window of its own listing the warnings' texts in full, one an item.
void showWarningsList(QWidget* parent, const std::vector<std::string>& warnings);

}  // namespace verdalix
