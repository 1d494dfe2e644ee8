#pragma once

// The ids of the recording window's controls.
enum class RecordControl {
    Close = 1,

    // The device, its line and volume, the level display and monitoring.
    DeviceBox = 1024,
    DeviceLabel = 1025,
    Devices = 1000,
    LineLabel = 1026,
    Lines = 1001,
    VolumeLabel = 1027,
    Volume = 1002,
    LockVolume = 1067,
    Extremes = 6027,
    ResetVolume = 6028,
    Level = 1043,
    Monitor = 6019,

    // Automatic takes.
    AutoBox = 1028,
    StartLabel = 1029,
    StartLimit = 6020,
    StartUnit = 1030,
    StopLabel = 1031,
    StopLimit = 6021,
    StopUnit = 1032,
    RecordLabel = 1033,
    RecordLimit = 6022, // the only limit that may be 0
    RecordUnit = 1034,
    AutoRecord = 6023,
    SmartAB = 1066,

    // Takes by hand.
    ManualBox = 1035,
    OidLabel = 1036,
    Oid = 6024,
    Record = 1003,
    Stop = 1005,

    // What is going on.
    InfoBox = 1037,
    PathLabel = 1038,
    Path = 6025,
    StatusLabel = 1039,
    Status = 6026,
    BitRateLabel = 1040,
    BitRate = 6032,

    // Beside Close.
    TrimTakes = 6040,
    Script = 6041,
};
