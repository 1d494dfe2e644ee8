#pragma once

// The ids of the main window's controls. The numbers are the ones the window's layout and its
// tests have always used; code names them, so that a reader sees which control is meant.
enum class LexmoraControl {
    Close = 1,

    // The project: folder, book name, cover and the sound list with its buttons.
    PathLabel = 1024,
    ProjectFolder = 1001,
    ProjectPath = 1000, // opens the folder in the file manager
    NameLabel = 1025,
    BookName = 1002,
    CoverOidLabel = 1036,
    CoverOid = 1060,
    CoverLabel = 1026,
    SetCover = 1003,
    PlayCover = 1004,
    GroupBox = 1037,
    GroupA = 1063,
    GroupB = 1064,
    ContentLabel = 1027,
    SoundList = 1006,
    SelectAll = 1056,
    InvertSelection = 1055,
    PlaySound = 1005,
    Refresh = 1054,
    AdjustVolume = 1061,
    VolumeLevel = 1062,
    BitRate = 6032,
    SampleRate = 6033,
    Convert = 1015,
    OidLabel = 1028,
    Oid = 1007,
    Update = 1008, // "Add" while an OID is typed
    BatchAdd = 1009,
    Delete = 1011,
    Record = 1010,

    // The links, recent projects, book kind and build.
    ProjectHeading = 1029,
    NewProjectLink = 1012,
    OpenProjectLink = 1013,
    SaveProjectLink = 1014,
    RecentHeading = 1035,
    FirstRecentLink = 1050, // four links, 1050 to 1053
    BuildHeading = 1030,
    SmartBook = 1065,
    SmartBookDiglossia = 1066,
    LabelBook = 1067,
    LabelBookEx = 1068,
    Build = 1019,

    // The pen and installing to it.
    InstallHeading = 1031,
    PenList = 1017,
    TitleLabel = 1032,
    TitleNumber = 1020,
    TitleSpin = 1022,
    TitleRange = 1033,
    AutoEject = 1041,
    Eject = 1034,
    Install = 1021,

    Status = 1023,
};

// The link of recent project nSlot (0 the latest, to 3).
constexpr LexmoraControl RecentLink(int nSlot) {
    return static_cast<LexmoraControl>(static_cast<int>(LexmoraControl::FirstRecentLink) + nSlot);
}
