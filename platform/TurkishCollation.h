#pragma once
// Comparison of texts in Turkish alphabetical order, ignoring case: the one collation of the
// program (layer names and every other list sorted for the user).
//
// Order: blanks, punctuation and symbols first, then digits, then letters in the Turkish
// alphabet (a b c ç d e f g ğ h ı i j k l m n o ö p q r s ş t u ü v w x y z). Upper and lower
// case compare equal, with "I" the capital of "ı" and "İ" the capital of "i". Accented
// letters sort with their base letter and only break a tie.

#include <string_view>

// < 0 when a sorts before b, 0 when they compare equal, > 0 when after. UTF-8 texts.
int CompareTurkishNoCase(std::string_view a, std::string_view b);
