#pragma once

// The ids of the OID question's controls.
enum class PutCodeControl {
    OK = 1,
    Cancel = 2,
    OidLabel = 6033,
    Oid = 6029,
    Overwrite = 6030,
    GroupA = 1063,
    GroupB = 1064,
    Reason = 6034,
};
