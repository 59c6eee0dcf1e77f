// DBConsts: the data layer's messages, worded as the platform words them.
#pragma once

// Each %s is filled by the caller's Format arguments in the order written, as ParamByName does
// with SParameterNotFound; a message with two placeholders needs both arguments.
inline constexpr const char* SFieldNotFound = "Field '%s' not found";
inline constexpr const char* SFieldAccessError = "Cannot access field '%s' as type %s";
// The value comes first and the field name second, the reverse of the order in SFieldAccessError.
inline constexpr const char* SFieldOutOfRange = "Value %s of field '%s' is out of range";
inline constexpr const char* SDataSetClosed = "Cannot perform this operation on a closed dataset";
inline constexpr const char* SInvalidDateTime = "'%s' is not a valid date and time";
inline constexpr const char* SEmptySQLStatement = "No SQL statement available";
inline constexpr const char* SNoResultSet = "The statement returns no records; run it with ExecSQL";
inline constexpr const char* SDatabaseFileNotFound = "Database file '%s' not found";
// The first placeholder is the database name, the second the reason the open failed.
inline constexpr const char* SCannotOpenDatabase = "Cannot open database '%s': %s";
// The first placeholder is the driver that was asked for, the second the list of installed
// drivers.
inline constexpr const char* SDriverNotAvailable = "Database driver '%s' is not installed (installed: %s)";
inline constexpr const char* SNoDatabaseName = "No database name given";
inline constexpr const char* SUniDirectional = "Operation not allowed on a unidirectional dataset";
inline constexpr const char* SUniDirectionalActive = "Cannot change UniDirectional of an open dataset";
inline constexpr const char* SRecordCountUnknown = "The dataset cannot count its records without reading them";
inline constexpr const char* SParameterNotFound = "Parameter '%s' not found";
inline constexpr const char* SNoParameterValue = "No value for parameter '%s'";
inline constexpr const char* SCircularDataLink = "Circular data link: %s follows itself";
