#pragma once
// Resource identifiers shared by the resource script and the code.

#define IDD_PROGRESS 128
#define IDI_PRODUCT 129
#define IDS_SCRIPT_URL 131
#define IDS_SETUP_DIRECTORY 132
#define IDS_REGISTRY_KEY 133
#define IDD_LANGUAGE 134

#define IDC_PROGRESS_TITLE 1000
#define IDC_PROGRESS_BAR 1001
#define IDC_PROGRESS_FILE 1002
#define IDC_PROGRESS_SIZE 1003
#define IDC_LANGUAGE_LIST 1004
#define IDC_LANGUAGE_LABEL 1005
