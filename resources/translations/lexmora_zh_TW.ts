<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>BookInstall</name>
    <message>
        <source>%1 on the pen is a file, not a folder: it cannot hold books.</source>
        <translation>點讀筆上的 %1 是一個檔案，而不是資料夾：無法存放圖書。</translation>
    </message>
    <message>
        <source>A link on the pen leads round in a loop, so the book folder USER/CUSTOM cannot be reached.</source>
        <translation>點讀筆上的連結形成了迴圈，因此無法存取圖書資料夾 USER/CUSTOM。</translation>
    </message>
    <message>
        <source>Another install put a book under this number while this one was being copied: that book was kept, and this one was not installed.</source>
        <translation>在複製本書期間，另一次安裝已將一本書放在這個編號下：那本書已保留，本書未安裝。</translation>
    </message>
    <message>
        <source>The book folder %1 cannot be used: %2</source>
        <translation>無法使用圖書資料夾 %1：%2</translation>
    </message>
    <message>
        <source>The book to install is the very book it would replace, and the pen has no room for a second copy beside it: copy the book off the pen and install it from there, or make room on the pen.</source>
        <translation>要安裝的圖書正是將被取代的那本書，而點讀筆上沒有空間在旁邊再放一份副本：請先把圖書複製到點讀筆以外再從那裡安裝，或在點讀筆上騰出空間。</translation>
    </message>
    <message>
        <source>The pen has no room left.</source>
        <translation>點讀筆已沒有剩餘空間。</translation>
    </message>
    <message>
        <source>The pen is read-only: nothing can be written on it until it is mounted for writing (or its write protection is off).</source>
        <translation>點讀筆為唯讀：在以可寫方式掛載（或關閉寫入保護）之前，無法向其寫入任何內容。</translation>
    </message>
    <message>
        <source>The pen&apos;s check value (CheckNum in %1) is %2 bytes long, more than the %3 bytes a book can hold: the pen&apos;s identity file is damaged.</source>
        <translation>點讀筆的校驗值（%1 中的 CheckNum）長 %2 位元組，超過了圖書所能容納的 %3 位元組：點讀筆的識別檔案已損壞。</translation>
    </message>
    <message>
        <source>Warning: the pen could not confirm that the book was written (%1). Eject the pen, connect it again and check the book with &quot;lexmora-cli verify-book&quot;.</source>
        <translation>警告：點讀筆無法確認圖書已寫入（%1）。請退出點讀筆並重新連接，再用「lexmora-cli verify-book」檢查圖書。</translation>
    </message>
</context>
<context>
    <name>CBookDropTarget</name>
    <message>
        <source>Drop here to open the book</source>
        <translation>拖放到這裡以開啟圖書</translation>
    </message>
</context>
<context>
    <name>CBookTargetDlg</name>
    <message>
        <source>Install a Book</source>
        <translation>安裝書</translation>
    </message>
    <message>
        <source>Copy to Another Pen</source>
        <translation>複製到另一支點讀筆</translation>
    </message>
    <message>
        <source>&amp;Pen:</source>
        <translation>點讀筆(&amp;P)：</translation>
    </message>
    <message>
        <source>&amp;Title number:</source>
        <translation>書號(&amp;T)：</translation>
    </message>
    <message>
        <source>%1 is on that pen already: it will be replaced only if you say so.</source>
        <translation>該點讀筆上已有 %1：只有經過確認才會取代它。</translation>
    </message>
</context>
<context>
    <name>CBuildInstallPanel</name>
    <message>
        <source>Open Folder</source>
        <translation>開啟資料夾</translation>
    </message>
    <message>
        <source>Try the Book</source>
        <translation>試聽圖書</translation>
    </message>
    <message>
        <source>The folder %1 could not be opened.</source>
        <translation>無法開啟資料夾 %1。</translation>
    </message>
</context>
<context>
    <name>CCheckProjectDlg</name>
    <message>
        <source>Note</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Stops Install</source>
        <translation>無法安裝</translation>
    </message>
    <message>
        <source>Stops Build</source>
        <translation>無法產生</translation>
    </message>
    <message>
        <source>Check Project</source>
        <translation>檢查專案</translation>
    </message>
    <message>
        <source>Install cannot succeed: mend the problems marked &quot;Stops&quot; first.</source>
        <translation>安裝無法成功：請先解決標為「無法」的問題。</translation>
    </message>
    <message>
        <source>Build cannot succeed: mend the problems marked &quot;Stops&quot; first.</source>
        <translation>產生無法成功：請先解決標為「無法」的問題。</translation>
    </message>
    <message>
        <source>No problems: the book can be built and installed.</source>
        <translation>沒有問題：圖書可以產生並安裝。</translation>
    </message>
    <message>
        <source>Problems found: %1. Double-click a row to select its sound.</source>
        <translation>發現的問題：%1 個。按兩下一列可選取它的聲音。</translation>
    </message>
    <message>
        <source>Weight</source>
        <translation>程度</translation>
    </message>
    <message>
        <source>File</source>
        <translation>檔案</translation>
    </message>
    <message>
        <source>OID</source>
        <translation>OID</translation>
    </message>
    <message>
        <source>Problem</source>
        <translation>問題</translation>
    </message>
    <message>
        <source>On the pen</source>
        <translation>點讀異常</translation>
    </message>
</context>
<context>
    <name>CEvenLoudnessDlg</name>
    <message>
        <source>Even Loudness</source>
        <translation>統一響度</translation>
    </message>
    <message>
        <source>Sounds</source>
        <translation>聲音</translation>
    </message>
    <message>
        <source>The selected sounds (%1)</source>
        <translation>選取的聲音（%1）</translation>
    </message>
    <message>
        <source>All the book&apos;s sounds, both groups and the cover (%1)</source>
        <translation>圖書的所有聲音，包括兩組和封面（%1）</translation>
    </message>
    <message>
        <source>Target loudness</source>
        <translation>目標響度</translation>
    </message>
    <message>
        <source>The book&apos;s median</source>
        <translation>全書的中位數</translation>
    </message>
    <message>
        <source>Fixed:</source>
        <translation>固定值：</translation>
    </message>
    <message>
        <source>A sound is changed without encoding it again where whole steps of 1.5 dB come close enough, else it is encoded again at its own bit rate. No sound&apos;s true peak is raised above the limit: its gain is held back instead.</source>
        <translation>如果以 1.5 dB 的整數倍調整就足夠接近目標，聲音無需重新編碼即可調整；否則會按它原來的位元率重新編碼。任何聲音的真峰值都不會被提高到上限以上：增益會受真峰值限制。</translation>
    </message>
</context>
<context>
    <name>CFailureListDlg</name>
    <message>
        <source>%1 of %2 sounds failed.</source>
        <translation>%2 個聲音中有 %1 個失敗。</translation>
    </message>
    <message>
        <source>File</source>
        <translation>檔案</translation>
    </message>
    <message>
        <source>Reason</source>
        <translation>原因</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>複製(&amp;C)</translation>
    </message>
</context>
<context>
    <name>CImportTableDlg</name>
    <message>
        <source>Import Table - %1</source>
        <translation>匯入表格 - %1</translation>
    </message>
    <message>
        <source>Row</source>
        <translation>列</translation>
    </message>
    <message>
        <source>OID</source>
        <translation>OID</translation>
    </message>
    <message>
        <source>Group</source>
        <translation>分組</translation>
    </message>
    <message>
        <source>File or text</source>
        <translation>檔案或文字</translation>
    </message>
    <message>
        <source>Voice</source>
        <translation>語音</translation>
    </message>
    <message>
        <source>Problems</source>
        <translation>問題</translation>
    </message>
    <message>
        <source>Replace sounds that exist already</source>
        <translation>取代已有的聲音</translation>
    </message>
    <message>
        <source>Adjust the volume</source>
        <translation>調整音量</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>匯入</translation>
    </message>
    <message>
        <source>%1 of %2 rows have problems: nothing is imported until they are corrected.</source>
        <translation>%2 列中有 %1 列有問題：改正之前不會匯入任何內容。</translation>
    </message>
    <message>
        <source>%1 rows are ready to import.</source>
        <translation>%1 列可以匯入。</translation>
    </message>
    <message>
        <source>Read as %1.</source>
        <translation>按 %1 讀取。</translation>
    </message>
</context>
<context>
    <name>CIniFile</name>
    <message>
        <source>Cannot read %1: %2</source>
        <translation>無法讀取 %1：%2</translation>
    </message>
    <message>
        <source>Cannot read %1: it is larger than %2 KiB, more than any settings file holds</source>
        <translation>無法讀取 %1：檔案大於 %2 KiB，超出任何設定檔的大小</translation>
    </message>
    <message>
        <source>Cannot read %1: it is not a regular file</source>
        <translation>無法讀取 %1：它不是一般檔案</translation>
    </message>
</context>
<context>
    <name>CLexmoraDlg</name>
    <message>
        <source>The sound cannot be played: there is no sound output (is the sound server running?).</source>
        <translation>無法播放音訊：沒有可用的聲音輸出（聲音服務是否正在執行？）。</translation>
    </message>
    <message>
        <source>The sound cannot be played: %1</source>
        <translation>無法播放音訊：%1</translation>
    </message>
    <message>
        <source>The cover was not changed: %1</source>
        <translation>封面沒有更改：%1</translation>
    </message>
    <message>
        <source>Files left by interrupted runs could not be removed: %1</source>
        <translation>無法刪除中斷的操作留下的檔案：%1</translation>
    </message>
    <message>
        <source>Speak...</source>
        <translation>朗讀文字...</translation>
    </message>
    <message>
        <source>Import Table...</source>
        <translation>匯入表格...</translation>
    </message>
    <message>
        <source>Try the Book...</source>
        <translation>試聽圖書...</translation>
    </message>
    <message>
        <source>Check Project</source>
        <translation>檢查專案</translation>
    </message>
    <message>
        <source>Record from Script...</source>
        <translation>按腳本錄音...</translation>
    </message>
    <message>
        <source>Undo could not put everything back: %1</source>
        <translation>復原未能恢復全部內容：%1</translation>
    </message>
    <message>
        <source>Undone, as they were before: %1</source>
        <translation>已復原，恢復為原來的聲音：%1</translation>
    </message>
</context>
<context>
    <name>CLexmoraMenu</name>
    <message>
        <source>&amp;Edit</source>
        <translation>編輯(&amp;E)</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>復原(&amp;U)</translation>
    </message>
</context>
<context>
    <name>CLoudnessColumnModel</name>
    <message>
        <source>The sound is silence from start to end.</source>
        <translation>這個聲音從頭到尾都是靜音。</translation>
    </message>
    <message>
        <source>Integrated loudness %1, loudness range %2 LU, true peak %3; %4 s of silence at the start, %5 s at the end</source>
        <translation>綜合響度 %1，響度範圍 %2 LU，真峰值 %3；開頭有 %4 秒靜音，結尾有 %5 秒</translation>
    </message>
    <message>
        <source>LUFS</source>
        <translation>LUFS</translation>
    </message>
    <message>
        <source>How loud the sound is as a whole (integrated loudness, EBU R128)</source>
        <translation>聲音整體的響度（綜合響度，EBU R128）</translation>
    </message>
    <message>
        <source>A draft: spoken by the synthesiser, not recorded yet</source>
        <translation>草稿：由語音合成朗讀，尚未錄音</translation>
    </message>
</context>
<context>
    <name>CLoudnessCommands</name>
    <message>
        <source>Loudness...</source>
        <translation>響度...</translation>
    </message>
    <message>
        <source>Even Loudness...</source>
        <translation>統一響度...</translation>
    </message>
    <message>
        <source>Trim Silence</source>
        <translation>去除靜音</translation>
    </message>
    <message>
        <source>The cover is no row of the list: Play beside Cover plays it.</source>
        <translation>封面不在清單中：請用「封面」旁邊的「播放」按鈕播放它。</translation>
    </message>
    <message>
        <source>The book has no sounds to even.</source>
        <translation>圖書中沒有可統一響度的聲音。</translation>
    </message>
    <message>
        <source>Target: %1, the true peak at most %2
Sounds: %3
By the frames&apos; global gain, not encoded again: %4
Encoded again: %5
Left as they were (close enough, or silence): %6
Held back by the true peak limit: %7
Failed: %8</source>
        <translation>目標：%1，真峰值最高 %2
聲音：%3
透過音框的全域增益調整，未重新編碼：%4
重新編碼：%5
維持原樣（已足夠接近，或是靜音）：%6
受真峰值限制：%7
失敗：%8</translation>
    </message>
    <message>
        <source>Even Loudness</source>
        <translation>統一響度</translation>
    </message>
    <message>
        <source>The book has no sounds to trim.</source>
        <translation>圖書中沒有可去除靜音的聲音。</translation>
    </message>
    <message>
        <source>all %1 sounds of the book (both groups and the cover)</source>
        <translation>圖書的全部 %1 個聲音（包括兩組和封面）</translation>
    </message>
    <message>
        <source>the selected sound</source>
        <translation>選取的聲音</translation>
    </message>
    <message>
        <source>the %1 selected sounds</source>
        <translation>選取的 %1 個聲音</translation>
    </message>
    <message>
        <source>Take the silence off the start and the end of %1? %2 s of it are kept at each end; a trimmed sound is encoded again.</source>
        <translation>要去除%1開頭和結尾的靜音嗎？兩端各保留 %2 秒靜音；去除靜音後的聲音會重新編碼。</translation>
    </message>
    <message>
        <source>Trim Silence: %1 of %2 trimmed. %3</source>
        <translation>去除靜音：%2 個聲音中有 %1 個已去除靜音。%3</translation>
    </message>
    <message>
        <source>Trim Silence: all %1 trimmed.</source>
        <translation>去除靜音：全部 %1 個聲音均已完成。</translation>
    </message>
    <message>
        <source>Trim Silence: %1 of %2 trimmed, the others left as they were (too little silence at their ends, or nothing but silence).</source>
        <translation>去除靜音：%2 個聲音中有 %1 個已去除靜音，其餘維持原樣（兩端的靜音太少，或全是靜音）。</translation>
    </message>
</context>
<context>
    <name>CLoudnessDlg</name>
    <message>
        <source>Loudness</source>
        <translation>響度</translation>
    </message>
    <message>
        <source>Sound</source>
        <translation>聲音</translation>
    </message>
    <message>
        <source>True peak</source>
        <translation>真峰值</translation>
    </message>
    <message>
        <source>Why</source>
        <translation>原因</translation>
    </message>
    <message>
        <source>Measuring the book&apos;s sounds: %1 of %2…</source>
        <translation>正在測量圖書的聲音：%1 / %2…</translation>
    </message>
    <message>
        <source>it cannot be measured: %1</source>
        <translation>無法測量：%1</translation>
    </message>
    <message>
        <source>none (every sound is silence)</source>
        <translation>無（所有聲音都是靜音）</translation>
    </message>
    <message>
        <source>%1 sounds, the book&apos;s median %2; %3 stand out (farther than %4 LU from the median, a true peak above %5, or more than %6 s of silence at an end). Double-click a dot or a row to select its sound.</source>
        <translation>共 %1 個聲音，全書中位數 %2；%3 個需要注意（與中位數相差超過 %4 LU、真峰值高於 %5，或一端的靜音超過 %6 秒）。按兩下一個點或一列可選取它的聲音。</translation>
    </message>
</context>
<context>
    <name>CLoudnessPlot</name>
    <message>
        <source>%1: %2, %3</source>
        <translation>%1：%2，%3</translation>
    </message>
    <message>
        <source>median %1, ±%2 LU</source>
        <translation>中位數 %1，±%2 LU</translation>
    </message>
    <message>
        <source>Integrated loudness (LUFS)</source>
        <translation>綜合響度（LUFS）</translation>
    </message>
    <message>
        <source>True peak (dBTP)</source>
        <translation>真峰值（dBTP）</translation>
    </message>
    <message>
        <source>No sound measured yet.</source>
        <translation>尚未測量任何聲音。</translation>
    </message>
</context>
<context>
    <name>CNewProjectDlg</name>
    <message>
        <source>The name must be one folder&apos;s name: without &quot;/&quot;, and neither &quot;.&quot; nor &quot;..&quot;.</source>
        <translation>名稱必須是單一資料夾的名稱：不能包含「/」，也不能是「.」或「..」。</translation>
    </message>
</context>
<context>
    <name>CPenBooksDlg</name>
    <message>
        <source>sound book</source>
        <translation>有聲書</translation>
    </message>
    <message>
        <source>coordinate book</source>
        <translation>座標書</translation>
    </message>
    <message>
        <source>Books on the Pen</source>
        <translation>筆上的書</translation>
    </message>
    <message>
        <source>&amp;Pen:</source>
        <translation>點讀筆(&amp;P)：</translation>
    </message>
    <message>
        <source>Use a &amp;Folder as Pen...</source>
        <translation>將資料夾當作點讀筆(&amp;F)...</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>書號</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>類型</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名稱</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>大小</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>日期</translation>
    </message>
    <message>
        <source>Prepared for</source>
        <translation>準備用於</translation>
    </message>
    <message>
        <source>State</source>
        <translation>狀態</translation>
    </message>
    <message>
        <source>&amp;Verify</source>
        <translation>驗證(&amp;V)</translation>
    </message>
    <message>
        <source>Verify &amp;All</source>
        <translation>全部驗證(&amp;A)</translation>
    </message>
    <message>
        <source>&amp;Remove...</source>
        <translation>刪除(&amp;R)...</translation>
    </message>
    <message>
        <source>Copy to &amp;Computer...</source>
        <translation>複製到電腦(&amp;C)...</translation>
    </message>
    <message>
        <source>Copy to Another &amp;Pen...</source>
        <translation>複製到另一支點讀筆(&amp;P)...</translation>
    </message>
    <message>
        <source>&amp;Install a Book from a File...</source>
        <translation>從檔案安裝書(&amp;I)...</translation>
    </message>
    <message>
        <source>C&amp;lean Up...</source>
        <translation>清理(&amp;L)...</translation>
    </message>
    <message>
        <source>&amp;Eject</source>
        <translation>退出(&amp;E)</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>關閉</translation>
    </message>
    <message>
        <source>The pen %1 is gone.</source>
        <translation>點讀筆 %1 已中斷連線。</translation>
    </message>
    <message>
        <source>No pen is connected. Plug one in, or choose &quot;Use a Folder as Pen...&quot;.</source>
        <translation>沒有連接點讀筆。請插入一支點讀筆，或選擇「將資料夾當作點讀筆...」。</translation>
    </message>
    <message>
        <source>Books %1</source>
        <translation>書 %1</translation>
    </message>
    <message>
        <source>Other files %1</source>
        <translation>其他檔案 %1</translation>
    </message>
    <message>
        <source>Free %1</source>
        <translation>可用 %1</translation>
    </message>
    <message>
        <source>of %1</source>
        <translation>共 %1</translation>
    </message>
    <message>
        <source>A clean-up would free %1</source>
        <translation>清理可釋放 %1</translation>
    </message>
    <message>
        <source>There is no book on this pen.</source>
        <translation>這支點讀筆上沒有書。</translation>
    </message>
    <message>
        <source>%1 reads back whole: %2</source>
        <translation>%1 讀回驗證完好：%2</translation>
    </message>
    <message>
        <source>All %1 books read back whole.</source>
        <translation>全部 %1 本書讀回驗證完好。</translation>
    </message>
    <message>
        <source>%1 of %2 books are damaged. The first: %3</source>
        <translation>%2 本書中有 %1 本已損壞。第一本：%3</translation>
    </message>
    <message>
        <source>Damaged: %1</source>
        <translation>已損壞：%1</translation>
    </message>
    <message>
        <source>Remove %1 from the pen? Only this book&apos;s file is removed; it cannot be undone.</source>
        <translation>要從點讀筆上刪除 %1 嗎？只會刪除這本書的檔案，且無法復原。</translation>
    </message>
    <message>
        <source>%1 was removed from the pen.</source>
        <translation>已從點讀筆上刪除 %1。</translation>
    </message>
    <message>
        <source>%1 could not be removed: %2</source>
        <translation>無法刪除 %1：%2</translation>
    </message>
    <message>
        <source>Books (*.%1)|*.%1||</source>
        <translation>圖書 (*.%1)|*.%1||</translation>
    </message>
    <message>
        <source>%1 was copied to %2 and read back.</source>
        <translation>已將 %1 複製到 %2，並已讀回驗證。</translation>
    </message>
    <message>
        <source>%1 could not be copied: %2</source>
        <translation>無法複製 %1：%2</translation>
    </message>
    <message>
        <source>Connect the other pen first (or use a folder as pen).</source>
        <translation>請先連接另一支點讀筆（或將資料夾當作點讀筆）。</translation>
    </message>
    <message>
        <source>%1 is on the other pen already. Replace it?</source>
        <translation>另一支點讀筆上已有 %1。要取代嗎？</translation>
    </message>
    <message>
        <source>Books (*.dab *.dcb *.das *.dcs)|*.dab;*.dcb;*.das;*.dcs;*.DAB;*.DCB;*.DAS;*.DCS||</source>
        <translation>圖書 (*.dab *.dcb *.das *.dcs)|*.dab;*.dcb;*.das;*.dcs;*.DAB;*.DCB;*.DAS;*.DCS||</translation>
    </message>
    <message>
        <source>%1 is no book a pen takes: %2</source>
        <translation>%1 不是點讀筆可用的書：%2</translation>
    </message>
    <message>
        <source>%1 is on the pen already. Replace it?</source>
        <translation>點讀筆上已有 %1。要取代嗎？</translation>
    </message>
    <message>
        <source>and %1 more</source>
        <translation>還有 %1 項</translation>
    </message>
    <message>
        <source>Remove these leftovers of interrupted installs and files that desktops leave on drives? Together they take %1. Nothing else on the pen is touched.</source>
        <translation>要刪除這些中斷安裝的殘留和桌面系統留下的檔案嗎？它們共佔用 %1。點讀筆上的其他內容不會受影響。</translation>
    </message>
    <message>
        <source>Cleaned up: %1 removed, %2 freed.</source>
        <translation>清理完成：已刪除 %1 項，釋放了 %2。</translation>
    </message>
    <message>
        <source>Kept: %1</source>
        <translation>已保留：%1</translation>
    </message>
    <message>
        <source>Could not remove: %1</source>
        <translation>無法刪除：%1</translation>
    </message>
    <message>
        <source>The pen %1 can be unplugged now.</source>
        <translation>現在可以拔下點讀筆 %1 了。</translation>
    </message>
    <message>
        <source>The pen %1 could not be ejected: %2</source>
        <translation>無法退出點讀筆 %1：%2</translation>
    </message>
    <message>
        <source>Use a Folder as Pen</source>
        <translation>將資料夾當作點讀筆</translation>
    </message>
    <message>
        <source>Books on the Pen...</source>
        <translation>筆上的書...</translation>
    </message>
    <message>
        <source>Use a Folder as Pen...</source>
        <translation>將資料夾當作點讀筆...</translation>
    </message>
</context>
<context>
    <name>CPlayerView</name>
    <message>
        <source>%1 is not there.</source>
        <translation>%1 不存在。</translation>
    </message>
    <message>
        <source>The sound player library %1 cannot be used: %2</source>
        <translation>無法使用音訊播放程式庫 %1：%2</translation>
    </message>
    <message>
        <source>The sound player library %1 is missing.</source>
        <translation>缺少音訊播放程式庫 %1。</translation>
    </message>
</context>
<context>
    <name>CProgressDlg</name>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Stopping after the sound under way...</source>
        <translation>目前的聲音處理完後將停止...</translation>
    </message>
</context>
<context>
    <name>CProject</name>
    <message>
        <source>%1: no such project file</source>
        <translation>%1：沒有這個專案檔案</translation>
    </message>
</context>
<context>
    <name>CRecordPanel</name>
    <message>
        <source>The sound server went away: nothing is recorded until a device works again.</source>
        <translation>聲音伺服器已中斷：在裝置恢復運作之前不會錄音。</translation>
    </message>
    <message>
        <source>The capture device failed: nothing is recorded until a device works again.</source>
        <translation>錄音裝置發生錯誤：在裝置恢復運作之前不會錄音。</translation>
    </message>
    <message>
        <source>The capture device sent no sound for a second: nothing is recorded until a device works again.</source>
        <translation>錄音裝置一秒鐘內沒有送來聲音：在裝置恢復運作之前不會錄音。</translation>
    </message>
    <message>
        <source>The take could not be written: nothing is recorded until a device works again.</source>
        <translation>無法寫入錄音：在裝置恢復運作之前不會錄音。</translation>
    </message>
    <message>
        <source>The sound server did not answer within %1 seconds: nothing can be recorded.</source>
        <translation>聲音伺服器在 %1 秒內沒有回應：無法錄音。</translation>
    </message>
    <message>
        <source>The capture device cannot be opened: nothing can be recorded.</source>
        <translation>無法開啟錄音裝置：無法錄音。</translation>
    </message>
    <message>
        <source>The capture ended before the take did; nothing was stored.</source>
        <translation>錄音在本段錄音結束前就中斷了；沒有儲存任何內容。</translation>
    </message>
    <message>
        <source>Nothing was captured after the take started; nothing was stored.</source>
        <translation>開始錄音後沒有錄到任何聲音；沒有儲存任何內容。</translation>
    </message>
    <message>
        <source>%1 The take was not stored.</source>
        <translation>%1本段錄音沒有儲存。</translation>
    </message>
    <message>
        <source>No capture device is open: nothing can be recorded.</source>
        <translation>沒有開啟的錄音裝置：無法錄音。</translation>
    </message>
    <message>
        <source>The take could not be encoded to MP3; nothing was stored.</source>
        <translation>錄音無法編碼為 MP3，未儲存任何內容。</translation>
    </message>
    <message>
        <source>%1 exists and was kept; the take was not stored.</source>
        <translation>%1 已存在並被保留，錄音未儲存。</translation>
    </message>
    <message>
        <source>%1 cannot be written; the take was not stored.</source>
        <translation>無法寫入 %1，錄音未儲存。</translation>
    </message>
    <message>
        <source>No sound server can be reached: there is nothing to record from.</source>
        <translation>無法連線聲音伺服器：沒有可錄音的來源。</translation>
    </message>
    <message>
        <source>The OID must be a number from 1 to %1.</source>
        <translation>OID 必須是 1 到 %1 之間的數字。</translation>
    </message>
    <message>
        <source>Trim silence from takes</source>
        <translation>去除錄音首尾的靜音</translation>
    </message>
    <message>
        <source>Script...</source>
        <translation>腳本...</translation>
    </message>
    <message>
        <source>A take is running: stop it before recording from the script.</source>
        <translation>正在錄音：請先停止錄音，再按腳本錄音。</translation>
    </message>
    <message>
        <source>the trimming did not reach the take</source>
        <translation>未對這段錄音執行去除靜音</translation>
    </message>
    <message>
        <source>Its silence could not be taken off (%1); it stays as recorded.</source>
        <translation>無法去除其中的靜音（%1），錄音維持原樣。</translation>
    </message>
    <message>
        <source>%1 s of silence taken off.</source>
        <translation>已去除 %1 秒靜音。</translation>
    </message>
    <message>
        <source>%1% to %2%</source>
        <extracomment>The lowest and the highest level captured, in percent of full scale.</extracomment>
        <translation>%1% 至 %2%</translation>
    </message>
    <message>
        <source>The lowest and the highest level captured, in percent of full scale. Reset starts them anew.</source>
        <translation>錄到的最低和最高電平，以滿刻度的百分比表示。重設後重新計算。</translation>
    </message>
    <message>
        <source>The new sound: the take about to be recorded</source>
        <translation>新的聲音：即將錄製的錄音</translation>
    </message>
</context>
<context>
    <name>CScriptCapture</name>
    <message>
        <source>The take was %1 s or shorter and was dropped.</source>
        <translation>錄音只有 %1 秒或更短，已捨棄。</translation>
    </message>
</context>
<context>
    <name>CScriptRecordDlg</name>
    <message>
        <source>Record from Script</source>
        <translation>按腳本錄音</translation>
    </message>
    <message>
        <source>Record (Space)</source>
        <translation>錄音（空白鍵）</translation>
    </message>
    <message>
        <source>Keep (Enter)</source>
        <translation>保留（Enter 鍵）</translation>
    </message>
    <message>
        <source>Redo (Backspace)</source>
        <translation>重錄（Backspace 鍵）</translation>
    </message>
    <message>
        <source>&amp;Skip</source>
        <translation>略過(&amp;S)</translation>
    </message>
    <message>
        <source>Marks the row skipped and goes on; a recorded row stays recorded.</source>
        <translation>將這一條標為已略過並繼續；已錄的條目仍為已錄。</translation>
    </message>
    <message>
        <source>&amp;Back</source>
        <translation>上一條(&amp;B)</translation>
    </message>
    <message>
        <source>Shows the row above again.</source>
        <translation>重新顯示上一條。</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>關閉(&amp;C)</translation>
    </message>
    <message>
        <source>&amp;Play each take back</source>
        <translation>每次錄音後回放(&amp;P)</translation>
    </message>
    <message>
        <source>&amp;Trim silence from takes</source>
        <translation>去除錄音首尾的靜音(&amp;T)</translation>
    </message>
    <message>
        <source>Start and end takes by &amp;voice: level over</source>
        <translation>依聲音自動開始和結束錄音(&amp;V)：音量超過</translation>
    </message>
    <message>
        <source>quiet for </source>
        <translation>靜音持續 </translation>
    </message>
    <message>
        <source> s</source>
        <translation> 秒</translation>
    </message>
    <message>
        <source>Device:</source>
        <translation>裝置：</translation>
    </message>
    <message>
        <source>Make one from a table of OIDs, groups and texts (as Import Table reads it) with

lexmora-cli script &quot;%1&quot; --from TABLE

and open this window again.</source>
        <translation>可以用一個包含 OID、分組和文字的表格（格式與「匯入表格」讀取的相同）建立腳本，指令如下：

lexmora-cli script &quot;%1&quot; --from TABLE

然後重新開啟此視窗。</translation>
    </message>
    <message>
        <source>No script</source>
        <translation>沒有腳本</translation>
    </message>
    <message>
        <source>This project has no script yet: the texts to say, one for each OID.</source>
        <translation>此專案還沒有腳本（也就是每個 OID 要說的一段文字）。</translation>
    </message>
    <message>
        <source>The script cannot be read: %1</source>
        <translation>無法讀取腳本：%1</translation>
    </message>
    <message>
        <source>Every row of the script is recorded or skipped.</source>
        <translation>腳本的每一條都已錄製或已略過。</translation>
    </message>
    <message>
        <source>Back shows the last row again.</source>
        <translation>按「上一條」可重新顯示最後一條。</translation>
    </message>
    <message>
        <source>OID %1, group %2: %3</source>
        <translation>OID %1，%2 組：%3</translation>
    </message>
    <message>
        <source>(%1 is there: Keep replaces it)</source>
        <translation>（%1 已存在：按「保留」會取代它）</translation>
    </message>
    <message>
        <source>Next: %1</source>
        <translation>下一條：%1</translation>
    </message>
    <message>
        <source>This is the last row left to record.</source>
        <translation>這是最後一條待錄的內容。</translation>
    </message>
    <message>
        <source>Stop (Space)</source>
        <translation>停止（空白鍵）</translation>
    </message>
    <message>
        <source>Say the text: the take starts by itself and ends after the quiet time. Space records by hand.</source>
        <translation>請唸出這段文字：錄音會自動開始，靜音達到設定的時間後自動結束。按空白鍵可手動錄音。</translation>
    </message>
    <message>
        <source>Space records the text above.</source>
        <translation>按空白鍵錄製上面的文字。</translation>
    </message>
    <message>
        <source>Enter keeps the take, Backspace drops it.</source>
        <translation>按 Enter 鍵保留錄音，按 Backspace 鍵捨棄。</translation>
    </message>
    <message>
        <source>%1 kept.</source>
        <translation>已保留 %1。</translation>
    </message>
    <message>
        <source>The script could not be written: %1</source>
        <translation>無法寫入腳本：%1</translation>
    </message>
    <message>
        <source>The take was dropped.</source>
        <translation>已捨棄這段錄音。</translation>
    </message>
    <message>
        <source>OID %1 stays recorded.</source>
        <translation>OID %1 仍為已錄。</translation>
    </message>
    <message>
        <source>OID %1 skipped.</source>
        <translation>已略過 OID %1。</translation>
    </message>
    <message>
        <source>Recording (%1:%2). Space stops, Backspace drops the take.</source>
        <translation>正在錄音（%1:%2）。按空白鍵停止，按 Backspace 鍵捨棄錄音。</translation>
    </message>
    <message>
        <source>The take cannot be played back (%1). Enter keeps it, Backspace drops it.</source>
        <translation>無法回放錄音（%1）。按 Enter 鍵保留，按 Backspace 鍵捨棄。</translation>
    </message>
    <message>
        <source>Playing the take back. Enter keeps it, Backspace drops it.</source>
        <translation>正在回放錄音。按 Enter 鍵保留，按 Backspace 鍵捨棄。</translation>
    </message>
    <message>
        <source>The take was not kept. Close the window and drop it?</source>
        <translation>錄音尚未保留。要關閉視窗並捨棄這段錄音嗎？</translation>
    </message>
    <message>
        <source>%1 holds no project file, or more than one: the script to record from cannot be told.</source>
        <translation>%1 中沒有專案檔案，或有多個專案檔案：無法確定要按哪個腳本錄音。</translation>
    </message>
</context>
<context>
    <name>CSoundDrops</name>
    <message>
        <source>Set %1 as the cover</source>
        <translation>將 %1 設為封面</translation>
    </message>
    <message>
        <source>Batch Add the folder %1</source>
        <translation>批次新增資料夾 %1</translation>
    </message>
    <message>
        <source>Put %1 in as the sound of %2</source>
        <translation>用 %1 作為 %2 的聲音</translation>
    </message>
    <message>
        <source>Batch Add, OIDs from the files&apos; names (files: %1)</source>
        <translation>批次新增，OID 取自檔名（檔案數：%1）</translation>
    </message>
</context>
<context>
    <name>CSoundListPanel</name>
    <message>
        <source>Audio files (%1)</source>
        <translation>音訊檔案 (%1)</translation>
    </message>
    <message>
        <source>Adjust the volume of the sounds that Convert, Speak and Import Table make (Convert: by the step chosen beside it)</source>
        <translation>調整「轉換」、「朗讀文字」和「匯入表格」產生的聲音的音量（轉換時按旁邊選擇的檔位）</translation>
    </message>
    <message>
        <source>Adjust the volume</source>
        <translation>調整音量</translation>
    </message>
</context>
<context>
    <name>CSoundSources</name>
    <message>
        <source>Tables (*.csv *.tsv *.txt *.xlsx *.ods)|*.csv;*.tsv;*.txt;*.xlsx;*.ods|All files (*)|*||</source>
        <translation>表格 (*.csv *.tsv *.txt *.xlsx *.ods)|*.csv;*.tsv;*.txt;*.xlsx;*.ods|所有檔案 (*)|*||</translation>
    </message>
    <message>
        <source>The folder %1 cannot be made.</source>
        <translation>無法建立資料夾 %1。</translation>
    </message>
    <message>
        <source>row %1: %2</source>
        <translation>第 %1 列：%2</translation>
    </message>
    <message>
        <source>%1 of %2 rows failed: %3</source>
        <translation>%2 列中有 %1 列失敗：%3</translation>
    </message>
    <message>
        <source>%1 (OID %2, group %3)</source>
        <translation>%1（OID %2，%3 組）</translation>
    </message>
    <message>
        <source>The new sound: %1</source>
        <translation>新的聲音：%1</translation>
    </message>
    <message>
        <source>%1 by %2</source>
        <translation>%1 ← %2</translation>
    </message>
    <message>
        <source>Replace All</source>
        <translation>全部取代</translation>
    </message>
    <message>
        <source>Skip Existing</source>
        <translation>略過已有的</translation>
    </message>
    <message>
        <source>the spoken text &quot;%1&quot;</source>
        <translation>朗讀的文字「%1」</translation>
    </message>
    <message>
        <source>row %1</source>
        <translation>第 %1 列</translation>
    </message>
    <message>
        <source>Import Table</source>
        <translation>匯入表格</translation>
    </message>
    <message>
        <source>These sounds of the project would be replaced (%1):</source>
        <translation>將取代專案中的這些聲音（%1 個）：</translation>
    </message>
</context>
<context>
    <name>CSpeakDlg</name>
    <message>
        <source>Speak a text</source>
        <translation>朗讀文字</translation>
    </message>
    <message>
        <source>Mandarin</source>
        <translation>普通話</translation>
    </message>
    <message>
        <source>Cantonese</source>
        <translation>粵語</translation>
    </message>
    <message>
        <source>English</source>
        <translation>英語</translation>
    </message>
    <message>
        <source> words a minute</source>
        <translation> 詞/分鐘</translation>
    </message>
    <message>
        <source>OID:</source>
        <translation>OID：</translation>
    </message>
    <message>
        <source>Voice:</source>
        <translation>語音：</translation>
    </message>
    <message>
        <source>Speed:</source>
        <translation>語速：</translation>
    </message>
    <message>
        <source>Text:</source>
        <translation>文字：</translation>
    </message>
    <message>
        <source>Listen</source>
        <translation>試聽</translation>
    </message>
    <message>
        <source>Store</source>
        <translation>儲存</translation>
    </message>
    <message>
        <source>The OID must be a number from 1 to %1.</source>
        <translation>OID 必須是 1 到 %1 之間的數字。</translation>
    </message>
</context>
<context>
    <name>CTryBookDlg</name>
    <message>
        <source>Books (*.dab *.das *.DAB *.DAS)|*.dab;*.das;*.DAB;*.DAS||</source>
        <translation>圖書 (*.dab *.das *.DAB *.DAS)|*.dab;*.das;*.DAB;*.DAS||</translation>
    </message>
    <message>
        <source>Try the Book</source>
        <translation>試聽圖書</translation>
    </message>
    <message>
        <source>Open...</source>
        <translation>開啟...</translation>
    </message>
    <message>
        <source>OID</source>
        <translation>OID</translation>
    </message>
    <message>
        <source>First sound</source>
        <translation>第一個聲音</translation>
    </message>
    <message>
        <source>Second sound (group B)</source>
        <translation>第二個聲音（B 組）</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>播放</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>OIDs in the book</source>
        <translation>圖書中的 OID</translation>
    </message>
    <message>
        <source>%1 is no book the pen can read: %2</source>
        <translation>%1 不是點讀筆能讀取的圖書：%2</translation>
    </message>
    <message>
        <source>OID %1: the pen plays the cover (%2).</source>
        <translation>OID %1：點讀筆播放封面（%2）。</translation>
    </message>
    <message>
        <source>OID %1: the pen plays its only sound for the second sound too (%2).</source>
        <translation>OID %1：點讀筆對第二個聲音也播放它唯一的聲音（%2）。</translation>
    </message>
    <message>
        <source>OID %1: the pen plays its sound (%2).</source>
        <translation>OID %1：點讀筆播放它的聲音（%2）。</translation>
    </message>
    <message>
        <source>OID %1: no sound, the pen stays silent (nearest: %2).</source>
        <translation>OID %1：沒有聲音，點讀筆不發聲（最近的：%2）。</translation>
    </message>
    <message>
        <source>OID %1: %2</source>
        <translation>OID %1：%2</translation>
    </message>
    <message>
        <source>OID %1: playing (%2 s).</source>
        <translation>OID %1：正在播放（%2 秒）。</translation>
    </message>
</context>
<context>
    <name>FileCopy</name>
    <message>
        <source>Cannot open %1: %2</source>
        <translation>無法開啟 %1：%2</translation>
    </message>
    <message>
        <source>Cannot read %1: %2</source>
        <translation>無法讀取 %1：%2</translation>
    </message>
    <message>
        <source>Cannot create %1: %2</source>
        <translation>無法建立 %1：%2</translation>
    </message>
    <message>
        <source>Cannot write %1: %2</source>
        <translation>無法寫入 %1：%2</translation>
    </message>
    <message>
        <source>Cannot flush %1: %2</source>
        <translation>無法將 %1 同步到裝置：%2</translation>
    </message>
    <message>
        <source>Cannot open %1: it is not a regular file.</source>
        <translation>無法開啟 %1：它不是一般檔案。</translation>
    </message>
    <message>
        <source>The folder %1 leads outside %2.</source>
        <translation>資料夾 %1 指向 %2 之外。</translation>
    </message>
    <message>
        <source>Cannot write %1: it is a folder, not a regular file.</source>
        <translation>無法寫入 %1：它是資料夾，不是一般檔案。</translation>
    </message>
    <message>
        <source>Cannot write %1: it is a device, not a regular file.</source>
        <translation>無法寫入 %1：它是裝置，不是一般檔案。</translation>
    </message>
    <message>
        <source>Cannot write %1: it is a pipe, not a regular file.</source>
        <translation>無法寫入 %1：它是管道，不是一般檔案。</translation>
    </message>
    <message>
        <source>Cannot write %1: it is a socket, not a regular file.</source>
        <translation>無法寫入 %1：它是通訊端，不是一般檔案。</translation>
    </message>
    <message>
        <source>Cannot write %1: it is not a regular file.</source>
        <translation>無法寫入 %1：它不是一般檔案。</translation>
    </message>
    <message>
        <source>Cannot write %1: it is the same file as %2, which would be lost.</source>
        <translation>無法寫入 %1：它與 %2 是同一個檔案，%2 會因此遺失。</translation>
    </message>
</context>
<context>
    <name>Loudness</name>
    <message>
        <source>%1 LU %2 than the book&apos;s median (%3)</source>
        <translation>響度比全書中位數（%3）%2 %1 LU</translation>
    </message>
    <message>
        <source>louder</source>
        <translation>高</translation>
    </message>
    <message>
        <source>quieter</source>
        <translation>低</translation>
    </message>
    <message>
        <source>its true peak is %1, above %2</source>
        <translation>真峰值為 %1，高於 %2</translation>
    </message>
    <message>
        <source>%1 s of silence at its start</source>
        <translation>開頭有 %1 秒靜音</translation>
    </message>
    <message>
        <source>%1 s of silence at its end</source>
        <translation>結尾有 %1 秒靜音</translation>
    </message>
    <message>
        <source>not an MP3 sound: no MPEG audio frame was found</source>
        <translation>不是 MP3 聲音：找不到 MPEG 音訊框</translation>
    </message>
    <message>
        <source>its bit rate or sample rate cannot be read from its frames</source>
        <translation>無法從它的音框中讀出位元率或取樣率</translation>
    </message>
    <message>
        <source>ffmpeg could not decode the sound</source>
        <translation>ffmpeg 無法解碼該聲音</translation>
    </message>
    <message>
        <source>ffmpeg could not decode the sound: %1</source>
        <translation>ffmpeg 無法解碼該聲音：%1</translation>
    </message>
    <message>
        <source>no sound to encode: it decodes to no samples</source>
        <translation>沒有可編碼的聲音：解碼後沒有任何取樣</translation>
    </message>
    <message>
        <source>mp3gain could not change the gain</source>
        <translation>mp3gain 無法變更增益</translation>
    </message>
    <message>
        <source>mp3gain could not change the gain: %1</source>
        <translation>mp3gain 無法變更增益：%1</translation>
    </message>
    <message>
        <source>it is silence</source>
        <translation>它是靜音</translation>
    </message>
    <message>
        <source>it is too short for its loudness to be measured: under 0.4 s</source>
        <translation>太短，無法測量響度：不足 0.4 秒</translation>
    </message>
    <message>
        <source>the sound encoded again cannot be measured: %1</source>
        <translation>無法測量重新編碼後的聲音：%1</translation>
    </message>
    <message>
        <source>encoded again it lasts %1 s instead of %2 s</source>
        <translation>重新編碼後時長為 %1 秒，而不是 %2 秒</translation>
    </message>
    <message>
        <source>encoded again it measures %1 with a true peak of %2, instead of %3 with at most %4</source>
        <translation>重新編碼後測得 %1、真峰值 %2，而不是 %3、真峰值不超過 %4</translation>
    </message>
    <message>
        <source>it is all silence</source>
        <translation>它全是靜音</translation>
    </message>
    <message>
        <source>less than %1 s of silence to take off</source>
        <translation>可去除的靜音不足 %1 秒</translation>
    </message>
    <message>
        <source>trimmed it lasts %1 s instead of %2 s</source>
        <translation>去除靜音後時長為 %1 秒，而不是 %2 秒</translation>
    </message>
    <message>
        <source>Even the loudness</source>
        <translation>統一響度</translation>
    </message>
    <message>
        <source>Measuring the book&apos;s sounds</source>
        <translation>正在測量圖書的聲音</translation>
    </message>
    <message>
        <source>Evening was stopped</source>
        <translation>已停止統一響度</translation>
    </message>
    <message>
        <source>no loudness to aim at: no sound of the book could be measured but silence</source>
        <translation>沒有可作為目標的響度：圖書中除了靜音，沒有可以測量的聲音</translation>
    </message>
    <message>
        <source>%1 is evened (%2/%3)</source>
        <translation>已統一響度：%1（%2/%3）</translation>
    </message>
    <message>
        <source>Every sound is evened</source>
        <translation>所有聲音的響度均已統一</translation>
    </message>
    <message>
        <source>Trim the silence</source>
        <translation>去除靜音</translation>
    </message>
    <message>
        <source>%1 is trimmed (%2/%3)</source>
        <translation>已去除靜音：%1（%2/%3）</translation>
    </message>
    <message>
        <source>Trimming was stopped</source>
        <translation>已停止去除靜音</translation>
    </message>
    <message>
        <source>Every sound is trimmed</source>
        <translation>所有聲音均已去除靜音</translation>
    </message>
    <message>
        <source>its sample rate or channels change within the sound</source>
        <translation>取樣率或聲道在聲音中途發生變化</translation>
    </message>
    <message>
        <source>the loudness meter cannot take its format</source>
        <translation>響度計不支援它的格式</translation>
    </message>
    <message>
        <source>the loudness meter failed</source>
        <translation>響度計發生錯誤</translation>
    </message>
    <message>
        <source>no sound to measure: it decodes to no samples</source>
        <translation>沒有可測量的聲音：解碼後沒有任何取樣</translation>
    </message>
    <message>
        <source>silence</source>
        <translation>靜音</translation>
    </message>
</context>
<context>
    <name>PackageBuilder</name>
    <message>
        <source>The package would pass 4 GiB at %1; it cannot hold more sounds.</source>
        <translation>封裝檔案在 %1 處將超過 4 GiB，無法再容納更多音訊。</translation>
    </message>
    <message>
        <source>The OID of %1.mp3 is outside 0 to 65535; rename or remove the file.</source>
        <translation>%1.mp3 的 OID 超出 0 到 65535 的範圍，請重新命名或刪除此檔案。</translation>
    </message>
    <message>
        <source>The package would be %1 bytes; it can hold at most 4 GiB.</source>
        <translation>封裝檔案將達到 %1 位元組，最多只能容納 4 GiB。</translation>
    </message>
</context>
<context>
    <name>PenBooks</name>
    <message>
        <source>it changed since the pen was looked at</source>
        <translation>上次讀取點讀筆後它已有變動</translation>
    </message>
    <message>
        <source>an install is writing it</source>
        <translation>一項安裝正在寫入它</translation>
    </message>
    <message>
        <source>%1 is not a folder.</source>
        <translation>%1 不是資料夾。</translation>
    </message>
    <message>
        <source>A pen&apos;s folder cannot have &quot;#&quot; in its path: %1</source>
        <translation>點讀筆資料夾的路徑中不能含有「#」：%1</translation>
    </message>
    <message>
        <source>%1 is no pen: it holds no pen identity file (%2), which every pen has in its top folder.</source>
        <translation>%1 不是點讀筆：其中沒有點讀筆識別檔案（%2），而每支點讀筆的最上層資料夾中都有這個檔案。</translation>
    </message>
    <message>
        <source>%1 is no book a pen takes: %2</source>
        <translation>%1 不是點讀筆可用的書：%2</translation>
    </message>
    <message>
        <source>The title number of a %1 is 1 to %2, not %3.</source>
        <translation>%1的書號只能是 1 到 %2，不能是 %3。</translation>
    </message>
    <message>
        <source>sound book</source>
        <translation>有聲書</translation>
    </message>
    <message>
        <source>coordinate book</source>
        <translation>座標書</translation>
    </message>
    <message>
        <source>%1 stays on the pen as it was.</source>
        <translation>點讀筆上的 %1 維持不變。</translation>
    </message>
    <message>
        <source>The pen cannot take the book.</source>
        <translation>點讀筆無法裝入這本書。</translation>
    </message>
    <message>
        <source>%1 is the very book under that name on the pen: choose another title number.</source>
        <translation>%1 就是點讀筆上同名的這本書：請另選一個書號。</translation>
    </message>
    <message>
        <source>The pen has no room for the book (%1 needed, %2 free).</source>
        <translation>點讀筆空間不足，裝不下這本書（需要 %1，可用 %2）。</translation>
    </message>
    <message>
        <source>The copy could not be prepared for the pen; it was removed again.</source>
        <translation>無法為點讀筆準備這份副本，已將其刪除。</translation>
    </message>
    <message>
        <source>Another install took the title number meanwhile.</source>
        <translation>在此期間，另一項安裝已佔用了這個書號。</translation>
    </message>
    <message>
        <source>The copy onto the pen failed.</source>
        <translation>複製到點讀筆失敗。</translation>
    </message>
    <message>
        <source>The copy on the pen does not read back as the book (%1); it was removed.</source>
        <translation>點讀筆上的副本讀回驗證與原書不符（%1），已將其刪除。</translation>
    </message>
    <message>
        <source>%1 is on the pen %2 as %3, prepared for it and read back.</source>
        <translation>已將 %1 作為 %3 安裝到點讀筆 %2，已為該筆準備並讀回驗證。</translation>
    </message>
    <message>
        <source>%1 is no plain file: a link or a folder on a pen is not copied.</source>
        <translation>%1 不是一般檔案：點讀筆上的連結或資料夾不會被複製。</translation>
    </message>
    <message>
        <source>The copy does not read back as the book: %1</source>
        <translation>副本讀回驗證與原書不符：%1</translation>
    </message>
    <message>
        <source>%1 is a folder, not a book: nothing removed.</source>
        <translation>%1 是資料夾，不是書：未刪除任何內容。</translation>
    </message>
    <message>
        <source>The removal may not have reached the pen: its folder could not be flushed.</source>
        <translation>刪除操作可能尚未寫入點讀筆：無法同步其所在資料夾。</translation>
    </message>
    <message>
        <source>Not installed: the pen reads only .das and .dcs files. Install it with &quot;Install a Book from a File...&quot;.</source>
        <translation>未安裝：點讀筆只讀取 .das 和 .dcs 檔案。請用「從檔案安裝書...」來安裝它。</translation>
    </message>
    <message>
        <source>The pen reads only names of three digits, such as 001.das or 120.dcs.</source>
        <translation>點讀筆只讀取三位數字的檔名，例如 001.das 或 120.dcs。</translation>
    </message>
    <message>
        <source>The title number is out of range: sound books take 1 to %1.</source>
        <translation>書號超出範圍：有聲書的書號為 1 到 %1。</translation>
    </message>
    <message>
        <source>The pen looks for %1: on this pen letter case matters.</source>
        <translation>點讀筆尋找的是 %1：本筆上的檔名區分大小寫。</translation>
    </message>
    <message>
        <source>Not prepared for a pen (copied by hand?): install it with &quot;Install a Book from a File...&quot; to prepare it for this pen.</source>
        <translation>未為點讀筆準備（是手動複製的嗎？）：請用「從檔案安裝書...」安裝它，為本筆做好準備。</translation>
    </message>
    <message>
        <source>Prepared for another pen (copied by hand?): this pen does not play it. Copy it with &quot;Copy to Another Pen...&quot; or install it again.</source>
        <translation>已為其他筆準備（是手動複製的嗎？）：本筆無法播放它。請用「複製到另一支點讀筆...」複製它，或重新安裝。</translation>
    </message>
    <message>
        <source>Prepared as title %1 but named %2: the pen does not find it under this name.</source>
        <translation>已按書號 %1 準備，但檔名是 %2：點讀筆依這個名稱找不到它。</translation>
    </message>
    <message>
        <source>whole</source>
        <translation>完好</translation>
    </message>
    <message>
        <source>damaged</source>
        <translation>已損壞</translation>
    </message>
    <message>
        <source>leftover of an interrupted install</source>
        <translation>中斷安裝的殘留</translation>
    </message>
    <message>
        <source>not seen by the pen</source>
        <translation>筆讀不到</translation>
    </message>
    <message>
        <source>this pen</source>
        <translation>本筆</translation>
    </message>
    <message>
        <source>another pen</source>
        <translation>其他筆</translation>
    </message>
    <message>
        <source>not prepared</source>
        <translation>未準備</translation>
    </message>
    <message>
        <source>%1 bytes</source>
        <translation>%1 位元組</translation>
    </message>
    <message>
        <source>%1 is no pen: it holds no pen identity file (%2).</source>
        <translation>%1 不是點讀筆：其中沒有點讀筆識別檔案（%2）。</translation>
    </message>
    <message>
        <source>In the wrong folder: the pen reads books only from %1.</source>
        <translation>資料夾不對：點讀筆只讀取 %1 中的書。</translation>
    </message>
</context>
<context>
    <name>PenEject</name>
    <message>
        <source>the pen is busy: close the files that are open on it</source>
        <translation>點讀筆正在使用中：請關閉在筆上開啟的檔案</translation>
    </message>
    <message>
        <source>Cannot eject %1: %2</source>
        <translation>無法退出 %1：%2</translation>
    </message>
    <message>
        <source>UDisks2 gave no answer within %1 seconds</source>
        <translation>UDisks2 在 %1 秒內沒有回應</translation>
    </message>
    <message>
        <source>UDisks2 reported: %1</source>
        <translation>UDisks2 回報：%1</translation>
    </message>
    <message>
        <source>%1 (without UDisks2 only the administrator may unmount it)</source>
        <translation>%1（沒有 UDisks2 時只有系統管理員才能卸載）</translation>
    </message>
    <message>
        <source>%1 is not a mounted volume and cannot be ejected</source>
        <translation>%1 不是已掛載的磁碟區，無法退出</translation>
    </message>
</context>
<context>
    <name>PenSelection</name>
    <message>
        <source>The pen %1 is no longer connected.</source>
        <translation>點讀筆 %1 已中斷連線。</translation>
    </message>
    <message>
        <source>The pen %1 is no longer connected; now selected: %2.</source>
        <translation>點讀筆 %1 已中斷連線；現在選取的是 %2。</translation>
    </message>
</context>
<context>
    <name>ProjectCheck</name>
    <message>
        <source>cannot be read (%1): Build stops at it</source>
        <translation>無法讀取（%1）：產生會在此中止</translation>
    </message>
    <message>
        <source>no MP3 frame found: the pen cannot play it</source>
        <translation>找不到 MP3 音框：點讀筆無法播放</translation>
    </message>
    <message>
        <source>the last MP3 frame is cut off: the file is truncated</source>
        <translation>最後一個 MP3 音框不完整：檔案被截斷</translation>
    </message>
    <message>
        <source>the book name takes %1 bytes; it may take at most %2</source>
        <translation>書名佔 %1 位元組；最多只能佔 %2 位元組</translation>
    </message>
    <message>
        <source>the book GUID takes %1 bytes; it may take at most %2</source>
        <translation>圖書 GUID 佔 %1 位元組；最多只能佔 %2 位元組</translation>
    </message>
    <message>
        <source>the project has no sounds: Build has nothing to put in the book</source>
        <translation>專案中沒有聲音：產生時沒有內容可放入圖書</translation>
    </message>
    <message>
        <source>no cover sound: Build and Install need one</source>
        <translation>沒有封面聲音：產生和安裝都需要它</translation>
    </message>
    <message>
        <source>the cover OID %1 is set, but there is no cover sound: Build and Install need one</source>
        <translation>已設定封面 OID %1，但沒有封面聲音：產生和安裝都需要它</translation>
    </message>
    <message>
        <source>the cover OID &quot;%1&quot; is not a number from 1 to %2: the pen cannot play the cover from it</source>
        <translation>封面 OID「%1」不是 1 到 %2 之間的數字：點讀筆無法由它播放封面</translation>
    </message>
    <message>
        <source>the cover OID is this sound&apos;s OID too: the pen plays the cover for it</source>
        <translation>封面 OID 也是這個聲音的 OID：點讀筆會為它播放封面</translation>
    </message>
    <message>
        <source>the name is not an OID of digits: the book files it under OID %1</source>
        <translation>檔名不是由數字組成的 OID：圖書會把它歸到 OID %1</translation>
    </message>
    <message>
        <source>OID %1 lies above %2: Build refuses it</source>
        <translation>OID %1 大於 %2：產生會拒絕它</translation>
    </message>
    <message>
        <source>%1 gives OID %2 too: the book keeps only %3</source>
        <translation>%1 也對應 OID %2：圖書只保留 %3</translation>
    </message>
    <message>
        <source>a sound in group A only: the pen plays it for both sounds</source>
        <translation>只有 A 組的聲音：點讀筆兩個聲音都播放它</translation>
    </message>
    <message>
        <source>a sound in group B only: the pen plays it for both sounds</source>
        <translation>只有 B 組的聲音：點讀筆兩個聲音都播放它</translation>
    </message>
    <message>
        <source>the sound list passes over this name: a sound&apos;s name has five digits (%1)</source>
        <translation>聲音清單會略過這個檔名：聲音的檔名是五位數字（%1）</translation>
    </message>
    <message>
        <source>the sound list passes over this name: a sound&apos;s name has five digits, OID 1 to %1</source>
        <translation>聲音清單會略過這個檔名：聲音的檔名是五位數字，OID 為 1 到 %1</translation>
    </message>
    <message>
        <source>%1 differ only in letter case: the book takes only one of them</source>
        <translation>%1 只有大小寫不同：圖書只會採用其中一個</translation>
    </message>
    <message>
        <source>left by an interrupted run: the next run on the project removes it</source>
        <translation>中斷的操作遺留的檔案：下次對專案操作時會刪除它</translation>
    </message>
    <message>
        <source>the package would be %1 bytes; it can hold at most 4 GiB</source>
        <translation>套件將有 %1 位元組；最多只能容納 4 GiB</translation>
    </message>
    <message>
        <source>title number %1 is taken on the pen (%2): Install asks before it replaces that book</source>
        <translation>點讀筆上的書號 %1 已被佔用（%2）：安裝會先詢問再替換那本書</translation>
    </message>
    <message>
        <source>the package (%1) does not fit in the pen&apos;s free space (%2, counting the book it replaces)</source>
        <translation>套件（%1）放不進點讀筆的剩餘空間（%2，已算上將被替換的圖書）</translation>
    </message>
    <message>
        <source>OID %1</source>
        <translation>OID %1</translation>
    </message>
    <message>
        <source>%1 (OID %2)</source>
        <translation>%1（OID %2）</translation>
    </message>
    <message>
        <source>OID %1 lies outside the sounds&apos; OIDs 1 to %2: the pen will not play it</source>
        <translation>OID %1 不在聲音的 OID 範圍 1 到 %2 之內：點讀筆不會播放它</translation>
    </message>
    <message>
        <source>cannot be read: %1: Build leaves out the sounds in it</source>
        <translation>無法讀取：%1：產生時會略過其中的聲音</translation>
    </message>
    <message>
        <source>a folder, not a sound: Build leaves it out</source>
        <translation>是資料夾，不是聲音：產生時會略過它</translation>
    </message>
    <message>
        <source>a link to a missing file: Build leaves it out</source>
        <translation>指向不存在檔案的連結：產生時會略過它</translation>
    </message>
    <message>
        <source>a link loop: Build leaves it out</source>
        <translation>連結形成循環：產生時會略過它</translation>
    </message>
    <message>
        <source>cannot be read: %1: Build leaves it out</source>
        <translation>無法讀取：%1：產生時會略過它</translation>
    </message>
    <message>
        <source>a draft spoken by the synthesiser, not recorded yet</source>
        <translation>草稿，由語音合成朗讀，尚未錄音</translation>
    </message>
    <message>
        <source>in the script, not recorded yet: &quot;%1&quot;</source>
        <translation>在腳本中，尚未錄音：「%1」</translation>
    </message>
</context>
<context>
    <name>ProjectScript</name>
    <message>
        <source>(the script could not be updated: %1)</source>
        <translation>（無法更新腳本：%1）</translation>
    </message>
    <message>
        <source>%1 is larger than a script can be (%2 bytes)</source>
        <translation>%1 超出了腳本的大小上限（%2 位元組）</translation>
    </message>
    <message>
        <source>%1, line %2: not a row of a script</source>
        <translation>%1 第 %2 行：不是有效的腳本條目</translation>
    </message>
    <message>
        <source>to record</source>
        <translation>待錄</translation>
    </message>
    <message>
        <source>draft</source>
        <translation>草稿</translation>
    </message>
    <message>
        <source>recorded</source>
        <translation>已錄</translation>
    </message>
    <message>
        <source>skipped</source>
        <translation>已略過</translation>
    </message>
    <message>
        <source>%1 of %2 recorded, %3 skipped</source>
        <translation>%2 條中已錄 %1 條，已略過 %3 條</translation>
    </message>
</context>
<context>
    <name>SoundKeeping</name>
    <message>
        <source>the trash cannot be used</source>
        <translation>無法使用垃圾桶</translation>
    </message>
    <message>
        <source>the trash is on another file system</source>
        <translation>垃圾桶位於另一個檔案系統</translation>
    </message>
    <message>
        <source>the trash has no free name</source>
        <translation>垃圾桶中沒有可用的檔名</translation>
    </message>
    <message>
        <source>%1: the folder cannot be made</source>
        <translation>%1：無法建立該資料夾</translation>
    </message>
    <message>
        <source>the trash: %1; the history folder: %2</source>
        <translation>垃圾桶：%1；歷史資料夾：%2</translation>
    </message>
    <message>
        <source>%1 was not replaced: the sound there could not be kept (%2)</source>
        <translation>未取代 %1：無法保留原有的聲音（%2）</translation>
    </message>
    <message>
        <source>%1: the earlier sound is no longer in the trash</source>
        <translation>%1：原來的聲音已不在垃圾桶中</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1：%2</translation>
    </message>
</context>
<context>
    <name>SoundPreview</name>
    <message>
        <source>Cannot write a temporary file: %1</source>
        <translation>無法寫入暫存檔：%1</translation>
    </message>
    <message>
        <source>ffmpeg could not be started: %1</source>
        <translation>無法啟動 ffmpeg：%1</translation>
    </message>
    <message>
        <source>ffmpeg could not decode the sound: %1</source>
        <translation>ffmpeg 無法解碼聲音：%1</translation>
    </message>
    <message>
        <source>Cannot read a temporary file: %1</source>
        <translation>無法讀取暫存檔：%1</translation>
    </message>
    <message>
        <source>The sound server cannot play the sound (no server or no output).</source>
        <translation>聲音伺服器無法播放聲音（沒有伺服器或沒有輸出裝置）。</translation>
    </message>
    <message>
        <source>the sound cannot be read</source>
        <translation>無法讀取這個聲音</translation>
    </message>
    <message>
        <source>no samples</source>
        <translation>沒有取樣</translation>
    </message>
    <message>
        <source>the sound</source>
        <translation>這個聲音</translation>
    </message>
</context>
<context>
    <name>SoundTable</name>
    <message>
        <source>cannot read %1: %2</source>
        <translation>無法讀取 %1：%2</translation>
    </message>
    <message>
        <source>%1 is larger than %2 MiB</source>
        <translation>%1 大於 %2 MiB</translation>
    </message>
    <message>
        <source>the table has no rows</source>
        <translation>該表格沒有任何列</translation>
    </message>
    <message>
        <source>unknown column &quot;%1&quot; in the header (oid, group, file, text, voice)</source>
        <translation>表頭中有未知的欄「%1」（oid、group、file、text、voice）</translation>
    </message>
    <message>
        <source>the column &quot;%1&quot; is named twice</source>
        <translation>欄「%1」出現了兩次</translation>
    </message>
    <message>
        <source>the header needs an &quot;oid&quot; column and a &quot;file&quot; or &quot;text&quot; column</source>
        <translation>表頭需要一個「oid」欄，以及一個「file」或「text」欄</translation>
    </message>
    <message>
        <source>the OID &quot;%1&quot; is not a number from 1 to %2</source>
        <translation>OID「%1」不是 1 到 %2 之間的數字</translation>
    </message>
    <message>
        <source>the group &quot;%1&quot; is neither A nor B</source>
        <translation>分組「%1」既不是 A 也不是 B</translation>
    </message>
    <message>
        <source>the row has both a file and a text</source>
        <translation>該列同時有檔案和文字</translation>
    </message>
    <message>
        <source>%1 is not an audio file (%2)</source>
        <translation>%1 不是音訊檔案（%2）</translation>
    </message>
    <message>
        <source>%1: no such file</source>
        <translation>%1：檔案不存在</translation>
    </message>
    <message>
        <source>%1 is not a plain file</source>
        <translation>%1 不是一般檔案</translation>
    </message>
    <message>
        <source>the row has neither a file nor a text</source>
        <translation>該列既沒有檔案也沒有文字</translation>
    </message>
    <message>
        <source>OID %1 of group %2 is also in row %3</source>
        <translation>%2 組的 OID %1 也出現在第 %3 列</translation>
    </message>
    <message>
        <source>group %1 has a sound for OID %2 already</source>
        <translation>%1 組已有 OID %2 的聲音</translation>
    </message>
    <message>
        <source>row %1: %2</source>
        <translation>第 %1 列：%2</translation>
    </message>
    <message>
        <source>the table is not %1 text (save it as CSV UTF-8, or choose the encoding it was saved in)</source>
        <translation>該表格不是 %1 文字（請另存為 CSV UTF-8，或選擇儲存時所用的編碼）</translation>
    </message>
    <message>
        <source>the file holds binary data, not a table (save the table as CSV UTF-8, .xlsx or .ods)</source>
        <translation>該檔案包含二進位資料，不是表格（請將表格另存為 CSV UTF-8、.xlsx 或 .ods）</translation>
    </message>
    <message>
        <source>the file is an Excel 97-2003 workbook (.xls), which is not read: save it as .xlsx or CSV UTF-8</source>
        <translation>該檔案是 Excel 97-2003 活頁簿 (.xls)，無法讀取：請另存為 .xlsx 或 CSV UTF-8</translation>
    </message>
    <message>
        <source>the file is a PDF document, not a table: save the table as CSV UTF-8, .xlsx or .ods</source>
        <translation>該檔案是 PDF 文件，不是表格：請將表格另存為 CSV UTF-8、.xlsx 或 .ods</translation>
    </message>
    <message>
        <source>row %1: a quote opens a field that is never closed</source>
        <translation>第 %1 列：引號開始的欄位沒有結束</translation>
    </message>
    <message>
        <source>the header has more than %1 columns</source>
        <translation>標題列超過 %1 欄</translation>
    </message>
    <message>
        <source>and %1 more problems</source>
        <translation>另有 %1 個問題</translation>
    </message>
</context>
<context>
    <name>SoundTools</name>
    <message>
        <source>%1 was not found (install it, or put it in the program folder)</source>
        <translation>找不到 %1（請安裝它，或把它放到程式資料夾中）</translation>
    </message>
    <message>
        <source>the temporary folder %1 is full</source>
        <translation>暫存資料夾 %1 已滿</translation>
    </message>
    <message>
        <source>lame could not encode the sound</source>
        <translation>lame 無法編碼該聲音</translation>
    </message>
    <message>
        <source>mp3gain could not normalise the sound</source>
        <translation>mp3gain 無法調整該聲音的音量</translation>
    </message>
    <message>
        <source>cannot write in %1: %2</source>
        <translation>無法寫入 %1：%2</translation>
    </message>
    <message>
        <source>cannot read %1: %2</source>
        <translation>無法讀取 %1：%2</translation>
    </message>
    <message>
        <source>the sound could not take its name: %1</source>
        <translation>聲音檔案無法改用其名稱：%1</translation>
    </message>
    <message>
        <source> and %1 more</source>
        <translation>等，另有 %1 個</translation>
    </message>
    <message>
        <source>%1 of %2 sounds failed: %3</source>
        <translation>%2 個聲音中有 %1 個失敗：%3</translation>
    </message>
    <message>
        <source>not an MP3 sound: no MPEG audio frame was found</source>
        <translation>不是 MP3 聲音：找不到 MPEG 音訊框</translation>
    </message>
    <message>
        <source>%1; the sound was taken without normalising</source>
        <translation>%1；該聲音未經音量調整即被採用</translation>
    </message>
    <message>
        <source>ffmpeg could not decode the sound</source>
        <translation>ffmpeg 無法解碼該聲音</translation>
    </message>
    <message>
        <source>ffmpeg could not decode the sound: %1</source>
        <translation>ffmpeg 無法解碼該聲音：%1</translation>
    </message>
    <message>
        <source>espeak-ng could not speak the text</source>
        <translation>espeak-ng 無法朗讀該文字</translation>
    </message>
    <message>
        <source>espeak-ng could not speak the text: %1</source>
        <translation>espeak-ng 無法朗讀該文字：%1</translation>
    </message>
    <message>
        <source>the text is empty</source>
        <translation>文字為空</translation>
    </message>
    <message>
        <source>the text is longer than %1 bytes</source>
        <translation>文字超過 %1 位元組</translation>
    </message>
    <message>
        <source>unknown voice &quot;%1&quot; (%2)</source>
        <translation>未知的語音「%1」（%2）</translation>
    </message>
    <message>
        <source>the speed must be %1 to %2 words a minute</source>
        <translation>語速必須為每分鐘 %1 到 %2 個詞</translation>
    </message>
    <message>
        <source>OID %1 has more than one file: %2</source>
        <translation>OID %1 有不止一個檔案：%2</translation>
    </message>
    <message>
        <source>%1 lasts %2, longer than the %3 minutes a sound may last</source>
        <translation>%1 長 %2，超過了一個聲音最長的 %3 分鐘</translation>
    </message>
    <message>
        <source>%1: not a sound</source>
        <translation>%1：不是聲音</translation>
    </message>
    <message>
        <source>more than %1</source>
        <translation>超過 %1</translation>
    </message>
    <message>
        <source>the text gives no sound</source>
        <translation>這段文字讀不出聲音</translation>
    </message>
    <message>
        <source>the take gives no sound</source>
        <translation>這次錄音沒有聲音</translation>
    </message>
    <message>
        <source>Decoding %1: %2 of %3</source>
        <translation>正在解碼 %1：%2 / %3</translation>
    </message>
    <message>
        <source>Making %1: %2 so far</source>
        <translation>正在製作 %1：已有 %2</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1：%2</translation>
    </message>
    <message>
        <source>%1: a folder, not a sound file</source>
        <translation>%1：是資料夾，不是聲音檔案</translation>
    </message>
    <message>
        <source>%1: not a regular file</source>
        <translation>%1：不是一般檔案</translation>
    </message>
</context>
<context>
    <name>SpreadsheetFile</name>
    <message>
        <source>the spreadsheet is damaged (%1)</source>
        <translation>該試算表已損壞（%1）</translation>
    </message>
    <message>
        <source>not a zip archive</source>
        <translation>不是 zip 壓縮檔</translation>
    </message>
    <message>
        <source>the spreadsheet unpacks to more than %1 MiB (save the sheet as CSV UTF-8)</source>
        <translation>該試算表解壓縮後超過 %1 MiB（請將工作表另存為 CSV UTF-8）</translation>
    </message>
    <message>
        <source>%1 is missing</source>
        <translation>缺少 %1</translation>
    </message>
    <message>
        <source>an XML part ends early</source>
        <translation>某個 XML 部分提前結束</translation>
    </message>
    <message>
        <source>row %1 is out of order</source>
        <translation>第 %1 列順序錯亂</translation>
    </message>
    <message>
        <source>row %1 has a cell beyond column %2 (a table of sounds has five columns)</source>
        <translation>第 %1 列有超出第 %2 欄的儲存格（聲音表格只有五欄）</translation>
    </message>
    <message>
        <source>the sheet holds more than %1 MiB of text</source>
        <translation>該工作表的文字超過 %1 MiB</translation>
    </message>
    <message>
        <source>a cell outside a row</source>
        <translation>有儲存格不在任何列中</translation>
    </message>
    <message>
        <source>a cell names a missing text</source>
        <translation>有儲存格引用了不存在的文字</translation>
    </message>
    <message>
        <source>the file is a zip archive but no spreadsheet (save the table as .xlsx, .ods or CSV UTF-8)</source>
        <translation>該檔案是 zip 壓縮檔，但不是試算表（請將表格另存為 .xlsx、.ods 或 CSV UTF-8）</translation>
    </message>
    <message>
        <source>the file is an OpenDocument file of type %1, not a spreadsheet (save the table as .ods, .xlsx or CSV UTF-8)</source>
        <translation>該檔案是類型為 %1 的 OpenDocument 檔案，不是試算表（請將表格另存為 .ods、.xlsx 或 CSV UTF-8）</translation>
    </message>
    <message>
        <source>the file is a Word document, not a spreadsheet (save the table as .xlsx, .ods or CSV UTF-8)</source>
        <translation>該檔案是 Word 文件，不是試算表（請將表格另存為 .xlsx、.ods 或 CSV UTF-8）</translation>
    </message>
</context>
</TS>
