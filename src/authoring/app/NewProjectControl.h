#pragma once

// The ids of the "Create Project" window's controls.
enum class NewProjectControl {
    OK = 1,
    Cancel = 2,
    NameLabel = 1024,
    Name = 1002,
    LocationLabel = 1025,
    Location = 1001,
    Browse = 1048,
    ListLabel = 1026,
    Projects = 1046,
    Message = 1049,
};
