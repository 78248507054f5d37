#pragma once
// Entries held to the model limit: a coordinate, size or elevation beyond +-1e9 (or not
// finite) would be written into a project that then could not be reopened, so it is
// refused where it is typed.

class QWidget;

// True when the value is finite and within the model limit.
bool IsWithinModelLimit(double value);
// Refuses a value beyond the model limit with "Girilen değer ... arasında olmalıdır.";
// true when it fits. A null owner is the main frame.
bool AcceptWithinModelLimit(double value, QWidget* owner = nullptr);
