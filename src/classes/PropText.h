// PropText: published properties read and written by name as values (the
// platform's variants) and as text, one text form per kind of property:
// the form report files hold, which the inspector shows and the property
// editors accept.
//
//   kind                    text                          variant (GetPropValue)
//   integer                 14930890, $FF, clRed          the number
//   enumeration, boolean    alClient, True                the identifier
//   set                     [fsBold, fsItalic]            "fsBold,fsItalic"
//   float                   1899.70833333333              the number
//   string, character       'It'#39's'#13#10, #8364        the text
//   component reference     QRBand2, dmSales.qryOrders    its address
//   event                   QRBand1BeforePrint            the type's name
//
// An integer type with named constants (colours, cursors, character sets)
// is shown by name where it has one. A reference is named as the report's
// stream names it: by its name within the holder's owner, by module and
// name beyond it; one that a stream named but could not find yet shows
// that name.
#pragma once

#include "classes/TypInfo.h"

#include <string>
#include <string_view>

// Any property as a variant. With PreferStrings, enumerations come as their
// identifiers and sets as "a,b"; otherwise as numbers (booleans as Boolean).
// Objects come as their address, events as their type's name.
Variant GetPropValue(TObject* Instance, std::string_view PropName, bool PreferStrings = true);
// Converts the variant to the property's type. Text is taken in the forms
// above as well as the platform's: identifiers for enumerations and for
// integer types' constants ("clRed"), identifier lists for sets, decimal
// text for numbers, and for a component reference the name of a component
// (found from the holder's owner, then among the global components) or ''
// for none. Raises EPropertyConvertError (an EConvertError) naming the
// value and the property for text that does not convert.
void SetPropValue(TObject* Instance, std::string_view PropName, const Variant& Value);

// The property's value in its text form. By name, a dotted path reaches
// into sub-objects ("Font.Color", "Frame.DrawTop"). An object that is not
// a component (a font) has no text of its own and shows as "(TFont)".
std::string GetPropText(TObject* Instance, PPropInfo PropInfo);
std::string GetPropText(TObject* Instance, std::string_view PropPath);
// Sets the property from its text form; nil, or an empty text, clears a
// reference or an event. Raises EPropertyConvertError naming the text and
// the property for text that is not a value of its type, EPropertyError
// for a property that has no text form or cannot be written.
void SetPropText(TObject* Instance, PPropInfo PropInfo, std::string_view Text);
void SetPropText(TObject* Instance, std::string_view PropPath, std::string_view Text);
