<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>BookInstall</name>
    <message>
        <source>%1 on the pen is a file, not a folder: it cannot hold books.</source>
        <translation>点读笔上的 %1 是一个文件，而不是文件夹：无法存放图书。</translation>
    </message>
    <message>
        <source>A link on the pen leads round in a loop, so the book folder USER/CUSTOM cannot be reached.</source>
        <translation>点读笔上的链接形成了循环，因此无法访问图书文件夹 USER/CUSTOM。</translation>
    </message>
    <message>
        <source>Another install put a book under this number while this one was being copied: that book was kept, and this one was not installed.</source>
        <translation>在复制本书期间，另一次安装已将一本书放在这个编号下：那本书已保留，本书未安装。</translation>
    </message>
    <message>
        <source>The book folder %1 cannot be used: %2</source>
        <translation>无法使用图书文件夹 %1：%2</translation>
    </message>
    <message>
        <source>The book to install is the very book it would replace, and the pen has no room for a second copy beside it: copy the book off the pen and install it from there, or make room on the pen.</source>
        <translation>要安装的图书正是将被替换的那本书，而点读笔上没有空间在旁边再放一份副本：请先把图书复制到点读笔以外再从那里安装，或在点读笔上腾出空间。</translation>
    </message>
    <message>
        <source>The pen has no room left.</source>
        <translation>点读笔已没有剩余空间。</translation>
    </message>
    <message>
        <source>The pen is read-only: nothing can be written on it until it is mounted for writing (or its write protection is off).</source>
        <translation>点读笔为只读：在以可写方式挂载（或关闭写保护）之前，无法向其写入任何内容。</translation>
    </message>
    <message>
        <source>The pen&apos;s check value (CheckNum in %1) is %2 bytes long, more than the %3 bytes a book can hold: the pen&apos;s identity file is damaged.</source>
        <translation>点读笔的校验值（%1 中的 CheckNum）长 %2 字节，超过了图书所能容纳的 %3 字节：点读笔的标识文件已损坏。</translation>
    </message>
    <message>
        <source>Warning: the pen could not confirm that the book was written (%1). Eject the pen, connect it again and check the book with &quot;lexmora-cli verify-book&quot;.</source>
        <translation>警告：点读笔无法确认图书已写入（%1）。请弹出点读笔并重新连接，再用“lexmora-cli verify-book”检查图书。</translation>
    </message>
</context>
<context>
    <name>CBookDropTarget</name>
    <message>
        <source>Drop here to open the book</source>
        <translation>拖放到这里以打开图书</translation>
    </message>
</context>
<context>
    <name>CBookTargetDlg</name>
    <message>
        <source>Install a Book</source>
        <translation>安装书</translation>
    </message>
    <message>
        <source>Copy to Another Pen</source>
        <translation>复制到另一支点读笔</translation>
    </message>
    <message>
        <source>&amp;Pen:</source>
        <translation>点读笔(&amp;P)：</translation>
    </message>
    <message>
        <source>&amp;Title number:</source>
        <translation>书号(&amp;T)：</translation>
    </message>
    <message>
        <source>%1 is on that pen already: it will be replaced only if you say so.</source>
        <translation>该点读笔上已有 %1：只有经过确认才会替换它。</translation>
    </message>
</context>
<context>
    <name>CBuildInstallPanel</name>
    <message>
        <source>Open Folder</source>
        <translation>打开文件夹</translation>
    </message>
    <message>
        <source>Try the Book</source>
        <translation>试听图书</translation>
    </message>
    <message>
        <source>The folder %1 could not be opened.</source>
        <translation>无法打开文件夹 %1。</translation>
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
        <translation>无法安装</translation>
    </message>
    <message>
        <source>Stops Build</source>
        <translation>无法生成</translation>
    </message>
    <message>
        <source>Check Project</source>
        <translation>检查项目</translation>
    </message>
    <message>
        <source>Install cannot succeed: mend the problems marked &quot;Stops&quot; first.</source>
        <translation>安装无法成功：请先解决标为“无法”的问题。</translation>
    </message>
    <message>
        <source>Build cannot succeed: mend the problems marked &quot;Stops&quot; first.</source>
        <translation>生成无法成功：请先解决标为“无法”的问题。</translation>
    </message>
    <message>
        <source>No problems: the book can be built and installed.</source>
        <translation>没有问题：图书可以生成并安装。</translation>
    </message>
    <message>
        <source>Problems found: %1. Double-click a row to select its sound.</source>
        <translation>发现的问题：%1 个。双击一行可选中它的声音。</translation>
    </message>
    <message>
        <source>Weight</source>
        <translation>程度</translation>
    </message>
    <message>
        <source>File</source>
        <translation>文件</translation>
    </message>
    <message>
        <source>OID</source>
        <translation>OID</translation>
    </message>
    <message>
        <source>Problem</source>
        <translation>问题</translation>
    </message>
    <message>
        <source>On the pen</source>
        <translation>点读异常</translation>
    </message>
</context>
<context>
    <name>CEvenLoudnessDlg</name>
    <message>
        <source>Even Loudness</source>
        <translation>统一响度</translation>
    </message>
    <message>
        <source>Sounds</source>
        <translation>声音</translation>
    </message>
    <message>
        <source>The selected sounds (%1)</source>
        <translation>选中的声音（%1）</translation>
    </message>
    <message>
        <source>All the book&apos;s sounds, both groups and the cover (%1)</source>
        <translation>图书的所有声音，包括两组和封面（%1）</translation>
    </message>
    <message>
        <source>Target loudness</source>
        <translation>目标响度</translation>
    </message>
    <message>
        <source>The book&apos;s median</source>
        <translation>全书的中位数</translation>
    </message>
    <message>
        <source>Fixed:</source>
        <translation>固定值：</translation>
    </message>
    <message>
        <source>A sound is changed without encoding it again where whole steps of 1.5 dB come close enough, else it is encoded again at its own bit rate. No sound&apos;s true peak is raised above the limit: its gain is held back instead.</source>
        <translation>如果以 1.5 dB 的整数倍调整就足够接近目标，声音无需重新编码即可调整；否则会按它原来的码率重新编码。任何声音的真峰值都不会被提高到上限以上：增益会受真峰值限制。</translation>
    </message>
</context>
<context>
    <name>CFailureListDlg</name>
    <message>
        <source>%1 of %2 sounds failed.</source>
        <translation>%2 个声音中有 %1 个失败。</translation>
    </message>
    <message>
        <source>File</source>
        <translation>文件</translation>
    </message>
    <message>
        <source>Reason</source>
        <translation>原因</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>复制(&amp;C)</translation>
    </message>
</context>
<context>
    <name>CImportTableDlg</name>
    <message>
        <source>Import Table - %1</source>
        <translation>导入表格 - %1</translation>
    </message>
    <message>
        <source>Row</source>
        <translation>行</translation>
    </message>
    <message>
        <source>OID</source>
        <translation>OID</translation>
    </message>
    <message>
        <source>Group</source>
        <translation>分组</translation>
    </message>
    <message>
        <source>File or text</source>
        <translation>文件或文字</translation>
    </message>
    <message>
        <source>Voice</source>
        <translation>语音</translation>
    </message>
    <message>
        <source>Problems</source>
        <translation>问题</translation>
    </message>
    <message>
        <source>Replace sounds that exist already</source>
        <translation>替换已有的声音</translation>
    </message>
    <message>
        <source>Adjust the volume</source>
        <translation>调整音量</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>导入</translation>
    </message>
    <message>
        <source>%1 of %2 rows have problems: nothing is imported until they are corrected.</source>
        <translation>%2 行中有 %1 行有问题：改正之前不会导入任何内容。</translation>
    </message>
    <message>
        <source>%1 rows are ready to import.</source>
        <translation>%1 行可以导入。</translation>
    </message>
    <message>
        <source>Read as %1.</source>
        <translation>按 %1 读取。</translation>
    </message>
</context>
<context>
    <name>CIniFile</name>
    <message>
        <source>Cannot read %1: %2</source>
        <translation>无法读取 %1：%2</translation>
    </message>
    <message>
        <source>Cannot read %1: it is larger than %2 KiB, more than any settings file holds</source>
        <translation>无法读取 %1：文件大于 %2 KiB，超出任何设置文件的大小</translation>
    </message>
    <message>
        <source>Cannot read %1: it is not a regular file</source>
        <translation>无法读取 %1：它不是普通文件</translation>
    </message>
</context>
<context>
    <name>CLexmoraDlg</name>
    <message>
        <source>The sound cannot be played: there is no sound output (is the sound server running?).</source>
        <translation>无法播放音频：没有可用的声音输出（声音服务是否在运行？）。</translation>
    </message>
    <message>
        <source>The sound cannot be played: %1</source>
        <translation>无法播放音频：%1</translation>
    </message>
    <message>
        <source>The cover was not changed: %1</source>
        <translation>封面没有更改：%1</translation>
    </message>
    <message>
        <source>Files left by interrupted runs could not be removed: %1</source>
        <translation>无法删除中断的操作留下的文件：%1</translation>
    </message>
    <message>
        <source>Speak...</source>
        <translation>朗读文字...</translation>
    </message>
    <message>
        <source>Import Table...</source>
        <translation>导入表格...</translation>
    </message>
    <message>
        <source>Try the Book...</source>
        <translation>试听图书...</translation>
    </message>
    <message>
        <source>Check Project</source>
        <translation>检查项目</translation>
    </message>
    <message>
        <source>Record from Script...</source>
        <translation>按脚本录音...</translation>
    </message>
    <message>
        <source>Undo could not put everything back: %1</source>
        <translation>撤销未能恢复全部内容：%1</translation>
    </message>
    <message>
        <source>Undone, as they were before: %1</source>
        <translation>已撤销，恢复为原来的声音：%1</translation>
    </message>
</context>
<context>
    <name>CLexmoraMenu</name>
    <message>
        <source>&amp;Edit</source>
        <translation>编辑(&amp;E)</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>撤销(&amp;U)</translation>
    </message>
</context>
<context>
    <name>CLoudnessColumnModel</name>
    <message>
        <source>The sound is silence from start to end.</source>
        <translation>这个声音从头到尾都是静音。</translation>
    </message>
    <message>
        <source>Integrated loudness %1, loudness range %2 LU, true peak %3; %4 s of silence at the start, %5 s at the end</source>
        <translation>综合响度 %1，响度范围 %2 LU，真峰值 %3；开头有 %4 秒静音，结尾有 %5 秒</translation>
    </message>
    <message>
        <source>LUFS</source>
        <translation>LUFS</translation>
    </message>
    <message>
        <source>How loud the sound is as a whole (integrated loudness, EBU R128)</source>
        <translation>声音整体的响度（综合响度，EBU R128）</translation>
    </message>
    <message>
        <source>A draft: spoken by the synthesiser, not recorded yet</source>
        <translation>草稿：由语音合成朗读，尚未录音</translation>
    </message>
</context>
<context>
    <name>CLoudnessCommands</name>
    <message>
        <source>Loudness...</source>
        <translation>响度...</translation>
    </message>
    <message>
        <source>Even Loudness...</source>
        <translation>统一响度...</translation>
    </message>
    <message>
        <source>Trim Silence</source>
        <translation>去除静音</translation>
    </message>
    <message>
        <source>The cover is no row of the list: Play beside Cover plays it.</source>
        <translation>封面不在列表中：请用“封面”旁边的“播放”按钮播放它。</translation>
    </message>
    <message>
        <source>The book has no sounds to even.</source>
        <translation>图书中没有可统一响度的声音。</translation>
    </message>
    <message>
        <source>Target: %1, the true peak at most %2
Sounds: %3
By the frames&apos; global gain, not encoded again: %4
Encoded again: %5
Left as they were (close enough, or silence): %6
Held back by the true peak limit: %7
Failed: %8</source>
        <translation>目标：%1，真峰值最高 %2
声音：%3
通过帧的全局增益调整，未重新编码：%4
重新编码：%5
保持原样（已足够接近，或是静音）：%6
受真峰值限制：%7
失败：%8</translation>
    </message>
    <message>
        <source>Even Loudness</source>
        <translation>统一响度</translation>
    </message>
    <message>
        <source>The book has no sounds to trim.</source>
        <translation>图书中没有可去除静音的声音。</translation>
    </message>
    <message>
        <source>all %1 sounds of the book (both groups and the cover)</source>
        <translation>图书的全部 %1 个声音（包括两组和封面）</translation>
    </message>
    <message>
        <source>the selected sound</source>
        <translation>选中的声音</translation>
    </message>
    <message>
        <source>the %1 selected sounds</source>
        <translation>选中的 %1 个声音</translation>
    </message>
    <message>
        <source>Take the silence off the start and the end of %1? %2 s of it are kept at each end; a trimmed sound is encoded again.</source>
        <translation>要去除%1开头和结尾的静音吗？两端各保留 %2 秒静音；去除静音后的声音会重新编码。</translation>
    </message>
    <message>
        <source>Trim Silence: %1 of %2 trimmed. %3</source>
        <translation>去除静音：%2 个声音中有 %1 个已去除静音。%3</translation>
    </message>
    <message>
        <source>Trim Silence: all %1 trimmed.</source>
        <translation>去除静音：全部 %1 个声音均已完成。</translation>
    </message>
    <message>
        <source>Trim Silence: %1 of %2 trimmed, the others left as they were (too little silence at their ends, or nothing but silence).</source>
        <translation>去除静音：%2 个声音中有 %1 个已去除静音，其余保持原样（两端的静音太少，或全是静音）。</translation>
    </message>
</context>
<context>
    <name>CLoudnessDlg</name>
    <message>
        <source>Loudness</source>
        <translation>响度</translation>
    </message>
    <message>
        <source>Sound</source>
        <translation>声音</translation>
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
        <translation>正在测量图书的声音：%1 / %2…</translation>
    </message>
    <message>
        <source>it cannot be measured: %1</source>
        <translation>无法测量：%1</translation>
    </message>
    <message>
        <source>none (every sound is silence)</source>
        <translation>无（所有声音都是静音）</translation>
    </message>
    <message>
        <source>%1 sounds, the book&apos;s median %2; %3 stand out (farther than %4 LU from the median, a true peak above %5, or more than %6 s of silence at an end). Double-click a dot or a row to select its sound.</source>
        <translation>共 %1 个声音，全书中位数 %2；%3 个需要注意（与中位数相差超过 %4 LU、真峰值高于 %5，或一端的静音超过 %6 秒）。双击一个点或一行可选中它的声音。</translation>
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
        <translation>中位数 %1，±%2 LU</translation>
    </message>
    <message>
        <source>Integrated loudness (LUFS)</source>
        <translation>综合响度（LUFS）</translation>
    </message>
    <message>
        <source>True peak (dBTP)</source>
        <translation>真峰值（dBTP）</translation>
    </message>
    <message>
        <source>No sound measured yet.</source>
        <translation>尚未测量任何声音。</translation>
    </message>
</context>
<context>
    <name>CNewProjectDlg</name>
    <message>
        <source>The name must be one folder&apos;s name: without &quot;/&quot;, and neither &quot;.&quot; nor &quot;..&quot;.</source>
        <translation>名称必须是单个文件夹的名称：不能包含“/”，也不能是“.”或“..”。</translation>
    </message>
</context>
<context>
    <name>CPenBooksDlg</name>
    <message>
        <source>sound book</source>
        <translation>有声书</translation>
    </message>
    <message>
        <source>coordinate book</source>
        <translation>坐标书</translation>
    </message>
    <message>
        <source>Books on the Pen</source>
        <translation>笔上的书</translation>
    </message>
    <message>
        <source>&amp;Pen:</source>
        <translation>点读笔(&amp;P)：</translation>
    </message>
    <message>
        <source>Use a &amp;Folder as Pen...</source>
        <translation>将文件夹用作点读笔(&amp;F)...</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>书号</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>类型</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名称</translation>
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
        <translation>准备用于</translation>
    </message>
    <message>
        <source>State</source>
        <translation>状态</translation>
    </message>
    <message>
        <source>&amp;Verify</source>
        <translation>校验(&amp;V)</translation>
    </message>
    <message>
        <source>Verify &amp;All</source>
        <translation>全部校验(&amp;A)</translation>
    </message>
    <message>
        <source>&amp;Remove...</source>
        <translation>删除(&amp;R)...</translation>
    </message>
    <message>
        <source>Copy to &amp;Computer...</source>
        <translation>复制到电脑(&amp;C)...</translation>
    </message>
    <message>
        <source>Copy to Another &amp;Pen...</source>
        <translation>复制到另一支点读笔(&amp;P)...</translation>
    </message>
    <message>
        <source>&amp;Install a Book from a File...</source>
        <translation>从文件安装书(&amp;I)...</translation>
    </message>
    <message>
        <source>C&amp;lean Up...</source>
        <translation>清理(&amp;L)...</translation>
    </message>
    <message>
        <source>&amp;Eject</source>
        <translation>弹出(&amp;E)</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>The pen %1 is gone.</source>
        <translation>点读笔 %1 已断开连接。</translation>
    </message>
    <message>
        <source>No pen is connected. Plug one in, or choose &quot;Use a Folder as Pen...&quot;.</source>
        <translation>没有连接点读笔。请插入一支点读笔，或选择“将文件夹用作点读笔...”。</translation>
    </message>
    <message>
        <source>Books %1</source>
        <translation>书 %1</translation>
    </message>
    <message>
        <source>Other files %1</source>
        <translation>其他文件 %1</translation>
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
        <translation>清理可释放 %1</translation>
    </message>
    <message>
        <source>There is no book on this pen.</source>
        <translation>这支点读笔上没有书。</translation>
    </message>
    <message>
        <source>%1 reads back whole: %2</source>
        <translation>%1 回读校验完好：%2</translation>
    </message>
    <message>
        <source>All %1 books read back whole.</source>
        <translation>全部 %1 本书回读校验完好。</translation>
    </message>
    <message>
        <source>%1 of %2 books are damaged. The first: %3</source>
        <translation>%2 本书中有 %1 本已损坏。第一本：%3</translation>
    </message>
    <message>
        <source>Damaged: %1</source>
        <translation>已损坏：%1</translation>
    </message>
    <message>
        <source>Remove %1 from the pen? Only this book&apos;s file is removed; it cannot be undone.</source>
        <translation>要从点读笔上删除 %1 吗？只会删除这本书的文件，且无法撤销。</translation>
    </message>
    <message>
        <source>%1 was removed from the pen.</source>
        <translation>已从点读笔上删除 %1。</translation>
    </message>
    <message>
        <source>%1 could not be removed: %2</source>
        <translation>无法删除 %1：%2</translation>
    </message>
    <message>
        <source>Books (*.%1)|*.%1||</source>
        <translation>图书 (*.%1)|*.%1||</translation>
    </message>
    <message>
        <source>%1 was copied to %2 and read back.</source>
        <translation>已将 %1 复制到 %2，并已回读校验。</translation>
    </message>
    <message>
        <source>%1 could not be copied: %2</source>
        <translation>无法复制 %1：%2</translation>
    </message>
    <message>
        <source>Connect the other pen first (or use a folder as pen).</source>
        <translation>请先连接另一支点读笔（或将文件夹用作点读笔）。</translation>
    </message>
    <message>
        <source>%1 is on the other pen already. Replace it?</source>
        <translation>另一支点读笔上已有 %1。要替换吗？</translation>
    </message>
    <message>
        <source>Books (*.dab *.dcb *.das *.dcs)|*.dab;*.dcb;*.das;*.dcs;*.DAB;*.DCB;*.DAS;*.DCS||</source>
        <translation>图书 (*.dab *.dcb *.das *.dcs)|*.dab;*.dcb;*.das;*.dcs;*.DAB;*.DCB;*.DAS;*.DCS||</translation>
    </message>
    <message>
        <source>%1 is no book a pen takes: %2</source>
        <translation>%1 不是点读笔可用的书：%2</translation>
    </message>
    <message>
        <source>%1 is on the pen already. Replace it?</source>
        <translation>点读笔上已有 %1。要替换吗？</translation>
    </message>
    <message>
        <source>and %1 more</source>
        <translation>还有 %1 项</translation>
    </message>
    <message>
        <source>Remove these leftovers of interrupted installs and files that desktops leave on drives? Together they take %1. Nothing else on the pen is touched.</source>
        <translation>要删除这些中断安装的残留和桌面系统留下的文件吗？它们共占用 %1。点读笔上的其他内容不会受影响。</translation>
    </message>
    <message>
        <source>Cleaned up: %1 removed, %2 freed.</source>
        <translation>清理完成：已删除 %1 项，释放了 %2。</translation>
    </message>
    <message>
        <source>Kept: %1</source>
        <translation>已保留：%1</translation>
    </message>
    <message>
        <source>Could not remove: %1</source>
        <translation>无法删除：%1</translation>
    </message>
    <message>
        <source>The pen %1 can be unplugged now.</source>
        <translation>现在可以拔下点读笔 %1 了。</translation>
    </message>
    <message>
        <source>The pen %1 could not be ejected: %2</source>
        <translation>无法弹出点读笔 %1：%2</translation>
    </message>
    <message>
        <source>Use a Folder as Pen</source>
        <translation>将文件夹用作点读笔</translation>
    </message>
    <message>
        <source>Books on the Pen...</source>
        <translation>笔上的书...</translation>
    </message>
    <message>
        <source>Use a Folder as Pen...</source>
        <translation>将文件夹用作点读笔...</translation>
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
        <translation>无法使用音频播放库 %1：%2</translation>
    </message>
    <message>
        <source>The sound player library %1 is missing.</source>
        <translation>缺少音频播放库 %1。</translation>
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
        <translation>当前声音处理完后将停止...</translation>
    </message>
</context>
<context>
    <name>CProject</name>
    <message>
        <source>%1: no such project file</source>
        <translation>%1：没有这个项目文件</translation>
    </message>
</context>
<context>
    <name>CRecordPanel</name>
    <message>
        <source>The sound server went away: nothing is recorded until a device works again.</source>
        <translation>声音服务器已断开：在设备恢复工作之前不会录音。</translation>
    </message>
    <message>
        <source>The capture device failed: nothing is recorded until a device works again.</source>
        <translation>录音设备出错：在设备恢复工作之前不会录音。</translation>
    </message>
    <message>
        <source>The capture device sent no sound for a second: nothing is recorded until a device works again.</source>
        <translation>录音设备一秒钟内没有送来声音：在设备恢复工作之前不会录音。</translation>
    </message>
    <message>
        <source>The take could not be written: nothing is recorded until a device works again.</source>
        <translation>无法写入录音：在设备恢复工作之前不会录音。</translation>
    </message>
    <message>
        <source>The sound server did not answer within %1 seconds: nothing can be recorded.</source>
        <translation>声音服务器在 %1 秒内没有响应：无法录音。</translation>
    </message>
    <message>
        <source>The capture device cannot be opened: nothing can be recorded.</source>
        <translation>无法打开录音设备：无法录音。</translation>
    </message>
    <message>
        <source>The capture ended before the take did; nothing was stored.</source>
        <translation>录音在本段录音结束前就中断了；没有保存任何内容。</translation>
    </message>
    <message>
        <source>Nothing was captured after the take started; nothing was stored.</source>
        <translation>开始录音后没有录到任何声音；没有保存任何内容。</translation>
    </message>
    <message>
        <source>%1 The take was not stored.</source>
        <translation>%1本段录音没有保存。</translation>
    </message>
    <message>
        <source>No capture device is open: nothing can be recorded.</source>
        <translation>没有打开的录音设备：无法录音。</translation>
    </message>
    <message>
        <source>The take could not be encoded to MP3; nothing was stored.</source>
        <translation>录音无法编码为 MP3，未保存任何内容。</translation>
    </message>
    <message>
        <source>%1 exists and was kept; the take was not stored.</source>
        <translation>%1 已存在并被保留，录音未保存。</translation>
    </message>
    <message>
        <source>%1 cannot be written; the take was not stored.</source>
        <translation>无法写入 %1，录音未保存。</translation>
    </message>
    <message>
        <source>No sound server can be reached: there is nothing to record from.</source>
        <translation>无法连接声音服务器：没有可录音的来源。</translation>
    </message>
    <message>
        <source>The OID must be a number from 1 to %1.</source>
        <translation>OID 必须是 1 到 %1 之间的数字。</translation>
    </message>
    <message>
        <source>Trim silence from takes</source>
        <translation>去除录音首尾的静音</translation>
    </message>
    <message>
        <source>Script...</source>
        <translation>脚本...</translation>
    </message>
    <message>
        <source>A take is running: stop it before recording from the script.</source>
        <translation>正在录音：请先停止录音，再按脚本录音。</translation>
    </message>
    <message>
        <source>the trimming did not reach the take</source>
        <translation>未对这段录音执行去除静音</translation>
    </message>
    <message>
        <source>Its silence could not be taken off (%1); it stays as recorded.</source>
        <translation>无法去除其中的静音（%1），录音保持原样。</translation>
    </message>
    <message>
        <source>%1 s of silence taken off.</source>
        <translation>已去除 %1 秒静音。</translation>
    </message>
    <message>
        <source>%1% to %2%</source>
        <extracomment>The lowest and the highest level captured, in percent of full scale.</extracomment>
        <translation>%1% 至 %2%</translation>
    </message>
    <message>
        <source>The lowest and the highest level captured, in percent of full scale. Reset starts them anew.</source>
        <translation>录到的最低和最高电平，以满量程的百分比表示。重置后重新计算。</translation>
    </message>
    <message>
        <source>The new sound: the take about to be recorded</source>
        <translation>新的声音：即将录制的录音</translation>
    </message>
</context>
<context>
    <name>CScriptCapture</name>
    <message>
        <source>The take was %1 s or shorter and was dropped.</source>
        <translation>录音只有 %1 秒或更短，已放弃。</translation>
    </message>
</context>
<context>
    <name>CScriptRecordDlg</name>
    <message>
        <source>Record from Script</source>
        <translation>按脚本录音</translation>
    </message>
    <message>
        <source>Record (Space)</source>
        <translation>录音（空格键）</translation>
    </message>
    <message>
        <source>Keep (Enter)</source>
        <translation>保留（Enter 键）</translation>
    </message>
    <message>
        <source>Redo (Backspace)</source>
        <translation>重录（Backspace 键）</translation>
    </message>
    <message>
        <source>&amp;Skip</source>
        <translation>跳过(&amp;S)</translation>
    </message>
    <message>
        <source>Marks the row skipped and goes on; a recorded row stays recorded.</source>
        <translation>将这一条标为已跳过并继续；已录的条目仍为已录。</translation>
    </message>
    <message>
        <source>&amp;Back</source>
        <translation>上一条(&amp;B)</translation>
    </message>
    <message>
        <source>Shows the row above again.</source>
        <translation>重新显示上一条。</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>关闭(&amp;C)</translation>
    </message>
    <message>
        <source>&amp;Play each take back</source>
        <translation>每次录音后回放(&amp;P)</translation>
    </message>
    <message>
        <source>&amp;Trim silence from takes</source>
        <translation>去除录音首尾的静音(&amp;T)</translation>
    </message>
    <message>
        <source>Start and end takes by &amp;voice: level over</source>
        <translation>按声音自动开始和结束录音(&amp;V)：音量超过</translation>
    </message>
    <message>
        <source>quiet for </source>
        <translation>静音持续 </translation>
    </message>
    <message>
        <source> s</source>
        <translation> 秒</translation>
    </message>
    <message>
        <source>Device:</source>
        <translation>设备：</translation>
    </message>
    <message>
        <source>Make one from a table of OIDs, groups and texts (as Import Table reads it) with

lexmora-cli script &quot;%1&quot; --from TABLE

and open this window again.</source>
        <translation>可以用一个包含 OID、分组和文字的表格（格式与“导入表格”读取的相同）创建脚本，命令如下：

lexmora-cli script &quot;%1&quot; --from TABLE

然后重新打开此窗口。</translation>
    </message>
    <message>
        <source>No script</source>
        <translation>没有脚本</translation>
    </message>
    <message>
        <source>This project has no script yet: the texts to say, one for each OID.</source>
        <translation>此项目还没有脚本（即每个 OID 要说的一段文字）。</translation>
    </message>
    <message>
        <source>The script cannot be read: %1</source>
        <translation>无法读取脚本：%1</translation>
    </message>
    <message>
        <source>Every row of the script is recorded or skipped.</source>
        <translation>脚本的每一条都已录制或已跳过。</translation>
    </message>
    <message>
        <source>Back shows the last row again.</source>
        <translation>按“上一条”可重新显示最后一条。</translation>
    </message>
    <message>
        <source>OID %1, group %2: %3</source>
        <translation>OID %1，%2 组：%3</translation>
    </message>
    <message>
        <source>(%1 is there: Keep replaces it)</source>
        <translation>（%1 已存在：按“保留”会替换它）</translation>
    </message>
    <message>
        <source>Next: %1</source>
        <translation>下一条：%1</translation>
    </message>
    <message>
        <source>This is the last row left to record.</source>
        <translation>这是最后一条待录的内容。</translation>
    </message>
    <message>
        <source>Stop (Space)</source>
        <translation>停止（空格键）</translation>
    </message>
    <message>
        <source>Say the text: the take starts by itself and ends after the quiet time. Space records by hand.</source>
        <translation>请读出这段文字：录音会自动开始，静音达到设定的时间后自动结束。按空格键可手动录音。</translation>
    </message>
    <message>
        <source>Space records the text above.</source>
        <translation>按空格键录制上面的文字。</translation>
    </message>
    <message>
        <source>Enter keeps the take, Backspace drops it.</source>
        <translation>按 Enter 键保留录音，按 Backspace 键放弃。</translation>
    </message>
    <message>
        <source>%1 kept.</source>
        <translation>已保留 %1。</translation>
    </message>
    <message>
        <source>The script could not be written: %1</source>
        <translation>无法写入脚本：%1</translation>
    </message>
    <message>
        <source>The take was dropped.</source>
        <translation>已放弃这段录音。</translation>
    </message>
    <message>
        <source>OID %1 stays recorded.</source>
        <translation>OID %1 仍为已录。</translation>
    </message>
    <message>
        <source>OID %1 skipped.</source>
        <translation>已跳过 OID %1。</translation>
    </message>
    <message>
        <source>Recording (%1:%2). Space stops, Backspace drops the take.</source>
        <translation>正在录音（%1:%2）。按空格键停止，按 Backspace 键放弃录音。</translation>
    </message>
    <message>
        <source>The take cannot be played back (%1). Enter keeps it, Backspace drops it.</source>
        <translation>无法回放录音（%1）。按 Enter 键保留，按 Backspace 键放弃。</translation>
    </message>
    <message>
        <source>Playing the take back. Enter keeps it, Backspace drops it.</source>
        <translation>正在回放录音。按 Enter 键保留，按 Backspace 键放弃。</translation>
    </message>
    <message>
        <source>The take was not kept. Close the window and drop it?</source>
        <translation>录音尚未保留。要关闭窗口并放弃这段录音吗？</translation>
    </message>
    <message>
        <source>%1 holds no project file, or more than one: the script to record from cannot be told.</source>
        <translation>%1 中没有项目文件，或有多个项目文件：无法确定要按哪个脚本录音。</translation>
    </message>
</context>
<context>
    <name>CSoundDrops</name>
    <message>
        <source>Set %1 as the cover</source>
        <translation>将 %1 设为封面</translation>
    </message>
    <message>
        <source>Batch Add the folder %1</source>
        <translation>批量添加文件夹 %1</translation>
    </message>
    <message>
        <source>Put %1 in as the sound of %2</source>
        <translation>用 %1 作为 %2 的声音</translation>
    </message>
    <message>
        <source>Batch Add, OIDs from the files&apos; names (files: %1)</source>
        <translation>批量添加，OID 取自文件名（文件数：%1）</translation>
    </message>
</context>
<context>
    <name>CSoundListPanel</name>
    <message>
        <source>Audio files (%1)</source>
        <translation>音频文件 (%1)</translation>
    </message>
    <message>
        <source>Adjust the volume of the sounds that Convert, Speak and Import Table make (Convert: by the step chosen beside it)</source>
        <translation>调整“转换”、“朗读文字”和“导入表格”生成的声音的音量（转换时按旁边选择的档位）</translation>
    </message>
    <message>
        <source>Adjust the volume</source>
        <translation>调整音量</translation>
    </message>
</context>
<context>
    <name>CSoundSources</name>
    <message>
        <source>Tables (*.csv *.tsv *.txt *.xlsx *.ods)|*.csv;*.tsv;*.txt;*.xlsx;*.ods|All files (*)|*||</source>
        <translation>表格 (*.csv *.tsv *.txt *.xlsx *.ods)|*.csv;*.tsv;*.txt;*.xlsx;*.ods|所有文件 (*)|*||</translation>
    </message>
    <message>
        <source>The folder %1 cannot be made.</source>
        <translation>无法创建文件夹 %1。</translation>
    </message>
    <message>
        <source>row %1: %2</source>
        <translation>第 %1 行：%2</translation>
    </message>
    <message>
        <source>%1 of %2 rows failed: %3</source>
        <translation>%2 行中有 %1 行失败：%3</translation>
    </message>
    <message>
        <source>%1 (OID %2, group %3)</source>
        <translation>%1（OID %2，%3 组）</translation>
    </message>
    <message>
        <source>The new sound: %1</source>
        <translation>新的声音：%1</translation>
    </message>
    <message>
        <source>%1 by %2</source>
        <translation>%1 ← %2</translation>
    </message>
    <message>
        <source>Replace All</source>
        <translation>全部替换</translation>
    </message>
    <message>
        <source>Skip Existing</source>
        <translation>跳过已有的</translation>
    </message>
    <message>
        <source>the spoken text &quot;%1&quot;</source>
        <translation>朗读的文字“%1”</translation>
    </message>
    <message>
        <source>row %1</source>
        <translation>第 %1 行</translation>
    </message>
    <message>
        <source>Import Table</source>
        <translation>导入表格</translation>
    </message>
    <message>
        <source>These sounds of the project would be replaced (%1):</source>
        <translation>将替换项目中的这些声音（%1 个）：</translation>
    </message>
</context>
<context>
    <name>CSpeakDlg</name>
    <message>
        <source>Speak a text</source>
        <translation>朗读文字</translation>
    </message>
    <message>
        <source>Mandarin</source>
        <translation>普通话</translation>
    </message>
    <message>
        <source>Cantonese</source>
        <translation>粤语</translation>
    </message>
    <message>
        <source>English</source>
        <translation>英语</translation>
    </message>
    <message>
        <source> words a minute</source>
        <translation> 词/分钟</translation>
    </message>
    <message>
        <source>OID:</source>
        <translation>OID：</translation>
    </message>
    <message>
        <source>Voice:</source>
        <translation>语音：</translation>
    </message>
    <message>
        <source>Speed:</source>
        <translation>语速：</translation>
    </message>
    <message>
        <source>Text:</source>
        <translation>文字：</translation>
    </message>
    <message>
        <source>Listen</source>
        <translation>试听</translation>
    </message>
    <message>
        <source>Store</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>The OID must be a number from 1 to %1.</source>
        <translation>OID 必须是 1 到 %1 之间的数字。</translation>
    </message>
</context>
<context>
    <name>CTryBookDlg</name>
    <message>
        <source>Books (*.dab *.das *.DAB *.DAS)|*.dab;*.das;*.DAB;*.DAS||</source>
        <translation>图书 (*.dab *.das *.DAB *.DAS)|*.dab;*.das;*.DAB;*.DAS||</translation>
    </message>
    <message>
        <source>Try the Book</source>
        <translation>试听图书</translation>
    </message>
    <message>
        <source>Open...</source>
        <translation>打开...</translation>
    </message>
    <message>
        <source>OID</source>
        <translation>OID</translation>
    </message>
    <message>
        <source>First sound</source>
        <translation>第一个声音</translation>
    </message>
    <message>
        <source>Second sound (group B)</source>
        <translation>第二个声音（B 组）</translation>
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
        <translation>图书中的 OID</translation>
    </message>
    <message>
        <source>%1 is no book the pen can read: %2</source>
        <translation>%1 不是点读笔能读取的图书：%2</translation>
    </message>
    <message>
        <source>OID %1: the pen plays the cover (%2).</source>
        <translation>OID %1：点读笔播放封面（%2）。</translation>
    </message>
    <message>
        <source>OID %1: the pen plays its only sound for the second sound too (%2).</source>
        <translation>OID %1：点读笔对第二个声音也播放它唯一的声音（%2）。</translation>
    </message>
    <message>
        <source>OID %1: the pen plays its sound (%2).</source>
        <translation>OID %1：点读笔播放它的声音（%2）。</translation>
    </message>
    <message>
        <source>OID %1: no sound, the pen stays silent (nearest: %2).</source>
        <translation>OID %1：没有声音，点读笔不发声（最近的：%2）。</translation>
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
        <translation>无法打开 %1：%2</translation>
    </message>
    <message>
        <source>Cannot read %1: %2</source>
        <translation>无法读取 %1：%2</translation>
    </message>
    <message>
        <source>Cannot create %1: %2</source>
        <translation>无法创建 %1：%2</translation>
    </message>
    <message>
        <source>Cannot write %1: %2</source>
        <translation>无法写入 %1：%2</translation>
    </message>
    <message>
        <source>Cannot flush %1: %2</source>
        <translation>无法将 %1 同步到设备：%2</translation>
    </message>
    <message>
        <source>Cannot open %1: it is not a regular file.</source>
        <translation>无法打开 %1：它不是普通文件。</translation>
    </message>
    <message>
        <source>The folder %1 leads outside %2.</source>
        <translation>文件夹 %1 指向 %2 之外。</translation>
    </message>
    <message>
        <source>Cannot write %1: it is a folder, not a regular file.</source>
        <translation>无法写入 %1：它是文件夹，不是普通文件。</translation>
    </message>
    <message>
        <source>Cannot write %1: it is a device, not a regular file.</source>
        <translation>无法写入 %1：它是设备，不是普通文件。</translation>
    </message>
    <message>
        <source>Cannot write %1: it is a pipe, not a regular file.</source>
        <translation>无法写入 %1：它是管道，不是普通文件。</translation>
    </message>
    <message>
        <source>Cannot write %1: it is a socket, not a regular file.</source>
        <translation>无法写入 %1：它是套接字，不是普通文件。</translation>
    </message>
    <message>
        <source>Cannot write %1: it is not a regular file.</source>
        <translation>无法写入 %1：它不是普通文件。</translation>
    </message>
    <message>
        <source>Cannot write %1: it is the same file as %2, which would be lost.</source>
        <translation>无法写入 %1：它与 %2 是同一个文件，%2 会因此丢失。</translation>
    </message>
</context>
<context>
    <name>Loudness</name>
    <message>
        <source>%1 LU %2 than the book&apos;s median (%3)</source>
        <translation>响度比全书中位数（%3）%2 %1 LU</translation>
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
        <translation>真峰值为 %1，高于 %2</translation>
    </message>
    <message>
        <source>%1 s of silence at its start</source>
        <translation>开头有 %1 秒静音</translation>
    </message>
    <message>
        <source>%1 s of silence at its end</source>
        <translation>结尾有 %1 秒静音</translation>
    </message>
    <message>
        <source>not an MP3 sound: no MPEG audio frame was found</source>
        <translation>不是 MP3 声音：找不到 MPEG 音频帧</translation>
    </message>
    <message>
        <source>its bit rate or sample rate cannot be read from its frames</source>
        <translation>无法从它的帧中读出码率或采样率</translation>
    </message>
    <message>
        <source>ffmpeg could not decode the sound</source>
        <translation>ffmpeg 无法解码该声音</translation>
    </message>
    <message>
        <source>ffmpeg could not decode the sound: %1</source>
        <translation>ffmpeg 无法解码该声音：%1</translation>
    </message>
    <message>
        <source>no sound to encode: it decodes to no samples</source>
        <translation>没有可编码的声音：解码后没有任何采样</translation>
    </message>
    <message>
        <source>mp3gain could not change the gain</source>
        <translation>mp3gain 无法更改增益</translation>
    </message>
    <message>
        <source>mp3gain could not change the gain: %1</source>
        <translation>mp3gain 无法更改增益：%1</translation>
    </message>
    <message>
        <source>it is silence</source>
        <translation>它是静音</translation>
    </message>
    <message>
        <source>it is too short for its loudness to be measured: under 0.4 s</source>
        <translation>太短，无法测量响度：不足 0.4 秒</translation>
    </message>
    <message>
        <source>the sound encoded again cannot be measured: %1</source>
        <translation>无法测量重新编码后的声音：%1</translation>
    </message>
    <message>
        <source>encoded again it lasts %1 s instead of %2 s</source>
        <translation>重新编码后时长为 %1 秒，而不是 %2 秒</translation>
    </message>
    <message>
        <source>encoded again it measures %1 with a true peak of %2, instead of %3 with at most %4</source>
        <translation>重新编码后测得 %1、真峰值 %2，而不是 %3、真峰值不超过 %4</translation>
    </message>
    <message>
        <source>it is all silence</source>
        <translation>它全是静音</translation>
    </message>
    <message>
        <source>less than %1 s of silence to take off</source>
        <translation>可去除的静音不足 %1 秒</translation>
    </message>
    <message>
        <source>trimmed it lasts %1 s instead of %2 s</source>
        <translation>去除静音后时长为 %1 秒，而不是 %2 秒</translation>
    </message>
    <message>
        <source>Even the loudness</source>
        <translation>统一响度</translation>
    </message>
    <message>
        <source>Measuring the book&apos;s sounds</source>
        <translation>正在测量图书的声音</translation>
    </message>
    <message>
        <source>Evening was stopped</source>
        <translation>已停止统一响度</translation>
    </message>
    <message>
        <source>no loudness to aim at: no sound of the book could be measured but silence</source>
        <translation>没有可作为目标的响度：图书中除了静音，没有可以测量的声音</translation>
    </message>
    <message>
        <source>%1 is evened (%2/%3)</source>
        <translation>已统一响度：%1（%2/%3）</translation>
    </message>
    <message>
        <source>Every sound is evened</source>
        <translation>所有声音的响度均已统一</translation>
    </message>
    <message>
        <source>Trim the silence</source>
        <translation>去除静音</translation>
    </message>
    <message>
        <source>%1 is trimmed (%2/%3)</source>
        <translation>已去除静音：%1（%2/%3）</translation>
    </message>
    <message>
        <source>Trimming was stopped</source>
        <translation>已停止去除静音</translation>
    </message>
    <message>
        <source>Every sound is trimmed</source>
        <translation>所有声音均已去除静音</translation>
    </message>
    <message>
        <source>its sample rate or channels change within the sound</source>
        <translation>采样率或声道在声音中途发生变化</translation>
    </message>
    <message>
        <source>the loudness meter cannot take its format</source>
        <translation>响度计不支持它的格式</translation>
    </message>
    <message>
        <source>the loudness meter failed</source>
        <translation>响度计出错</translation>
    </message>
    <message>
        <source>no sound to measure: it decodes to no samples</source>
        <translation>没有可测量的声音：解码后没有任何采样</translation>
    </message>
    <message>
        <source>silence</source>
        <translation>静音</translation>
    </message>
</context>
<context>
    <name>PackageBuilder</name>
    <message>
        <source>The package would pass 4 GiB at %1; it cannot hold more sounds.</source>
        <translation>打包文件在 %1 处将超过 4 GiB，无法再容纳更多音频。</translation>
    </message>
    <message>
        <source>The OID of %1.mp3 is outside 0 to 65535; rename or remove the file.</source>
        <translation>%1.mp3 的 OID 超出 0 到 65535 的范围，请重命名或删除该文件。</translation>
    </message>
    <message>
        <source>The package would be %1 bytes; it can hold at most 4 GiB.</source>
        <translation>打包文件将达到 %1 字节，最多只能容纳 4 GiB。</translation>
    </message>
</context>
<context>
    <name>PenBooks</name>
    <message>
        <source>it changed since the pen was looked at</source>
        <translation>上次读取点读笔后它已发生变化</translation>
    </message>
    <message>
        <source>an install is writing it</source>
        <translation>一项安装正在写入它</translation>
    </message>
    <message>
        <source>%1 is not a folder.</source>
        <translation>%1 不是文件夹。</translation>
    </message>
    <message>
        <source>A pen&apos;s folder cannot have &quot;#&quot; in its path: %1</source>
        <translation>点读笔文件夹的路径中不能含有“#”：%1</translation>
    </message>
    <message>
        <source>%1 is no pen: it holds no pen identity file (%2), which every pen has in its top folder.</source>
        <translation>%1 不是点读笔：其中没有点读笔标识文件（%2），而每支点读笔的顶层文件夹中都有这个文件。</translation>
    </message>
    <message>
        <source>%1 is no book a pen takes: %2</source>
        <translation>%1 不是点读笔可用的书：%2</translation>
    </message>
    <message>
        <source>The title number of a %1 is 1 to %2, not %3.</source>
        <translation>%1的书号只能是 1 到 %2，不能是 %3。</translation>
    </message>
    <message>
        <source>sound book</source>
        <translation>有声书</translation>
    </message>
    <message>
        <source>coordinate book</source>
        <translation>坐标书</translation>
    </message>
    <message>
        <source>%1 stays on the pen as it was.</source>
        <translation>点读笔上的 %1 保持不变。</translation>
    </message>
    <message>
        <source>The pen cannot take the book.</source>
        <translation>点读笔无法装入这本书。</translation>
    </message>
    <message>
        <source>%1 is the very book under that name on the pen: choose another title number.</source>
        <translation>%1 就是点读笔上同名的这本书：请另选一个书号。</translation>
    </message>
    <message>
        <source>The pen has no room for the book (%1 needed, %2 free).</source>
        <translation>点读笔空间不足，装不下这本书（需要 %1，可用 %2）。</translation>
    </message>
    <message>
        <source>The copy could not be prepared for the pen; it was removed again.</source>
        <translation>无法为点读笔准备这份副本，已将其删除。</translation>
    </message>
    <message>
        <source>Another install took the title number meanwhile.</source>
        <translation>在此期间，另一项安装已占用了这个书号。</translation>
    </message>
    <message>
        <source>The copy onto the pen failed.</source>
        <translation>复制到点读笔失败。</translation>
    </message>
    <message>
        <source>The copy on the pen does not read back as the book (%1); it was removed.</source>
        <translation>点读笔上的副本回读校验与原书不一致（%1），已将其删除。</translation>
    </message>
    <message>
        <source>%1 is on the pen %2 as %3, prepared for it and read back.</source>
        <translation>已将 %1 作为 %3 安装到点读笔 %2，已为该笔准备并回读校验。</translation>
    </message>
    <message>
        <source>%1 is no plain file: a link or a folder on a pen is not copied.</source>
        <translation>%1 不是普通文件：点读笔上的链接或文件夹不会被复制。</translation>
    </message>
    <message>
        <source>The copy does not read back as the book: %1</source>
        <translation>副本回读校验与原书不一致：%1</translation>
    </message>
    <message>
        <source>%1 is a folder, not a book: nothing removed.</source>
        <translation>%1 是文件夹，不是书：未删除任何内容。</translation>
    </message>
    <message>
        <source>The removal may not have reached the pen: its folder could not be flushed.</source>
        <translation>删除操作可能尚未写入点读笔：无法同步其所在文件夹。</translation>
    </message>
    <message>
        <source>Not installed: the pen reads only .das and .dcs files. Install it with &quot;Install a Book from a File...&quot;.</source>
        <translation>未安装：点读笔只读取 .das 和 .dcs 文件。请用“从文件安装书...”来安装它。</translation>
    </message>
    <message>
        <source>The pen reads only names of three digits, such as 001.das or 120.dcs.</source>
        <translation>点读笔只读取三位数字的文件名，例如 001.das 或 120.dcs。</translation>
    </message>
    <message>
        <source>The title number is out of range: sound books take 1 to %1.</source>
        <translation>书号超出范围：有声书的书号为 1 到 %1。</translation>
    </message>
    <message>
        <source>The pen looks for %1: on this pen letter case matters.</source>
        <translation>点读笔查找的是 %1：本笔上的文件名区分大小写。</translation>
    </message>
    <message>
        <source>Not prepared for a pen (copied by hand?): install it with &quot;Install a Book from a File...&quot; to prepare it for this pen.</source>
        <translation>未为点读笔准备（是手动复制的吗？）：请用“从文件安装书...”安装它，为本笔做好准备。</translation>
    </message>
    <message>
        <source>Prepared for another pen (copied by hand?): this pen does not play it. Copy it with &quot;Copy to Another Pen...&quot; or install it again.</source>
        <translation>已为其他笔准备（是手动复制的吗？）：本笔无法播放它。请用“复制到另一支点读笔...”复制它，或重新安装。</translation>
    </message>
    <message>
        <source>Prepared as title %1 but named %2: the pen does not find it under this name.</source>
        <translation>已按书号 %1 准备，但文件名是 %2：点读笔按这个名称找不到它。</translation>
    </message>
    <message>
        <source>whole</source>
        <translation>完好</translation>
    </message>
    <message>
        <source>damaged</source>
        <translation>已损坏</translation>
    </message>
    <message>
        <source>leftover of an interrupted install</source>
        <translation>中断安装的残留</translation>
    </message>
    <message>
        <source>not seen by the pen</source>
        <translation>笔读不到</translation>
    </message>
    <message>
        <source>this pen</source>
        <translation>本笔</translation>
    </message>
    <message>
        <source>another pen</source>
        <translation>其他笔</translation>
    </message>
    <message>
        <source>not prepared</source>
        <translation>未准备</translation>
    </message>
    <message>
        <source>%1 bytes</source>
        <translation>%1 字节</translation>
    </message>
    <message>
        <source>%1 is no pen: it holds no pen identity file (%2).</source>
        <translation>%1 不是点读笔：其中没有点读笔标识文件（%2）。</translation>
    </message>
    <message>
        <source>In the wrong folder: the pen reads books only from %1.</source>
        <translation>文件夹不对：点读笔只读取 %1 中的书。</translation>
    </message>
</context>
<context>
    <name>PenEject</name>
    <message>
        <source>the pen is busy: close the files that are open on it</source>
        <translation>点读笔正在使用中：请关闭在笔上打开的文件</translation>
    </message>
    <message>
        <source>Cannot eject %1: %2</source>
        <translation>无法弹出 %1：%2</translation>
    </message>
    <message>
        <source>UDisks2 gave no answer within %1 seconds</source>
        <translation>UDisks2 在 %1 秒内没有响应</translation>
    </message>
    <message>
        <source>UDisks2 reported: %1</source>
        <translation>UDisks2 报告：%1</translation>
    </message>
    <message>
        <source>%1 (without UDisks2 only the administrator may unmount it)</source>
        <translation>%1（没有 UDisks2 时只有管理员才能卸载）</translation>
    </message>
    <message>
        <source>%1 is not a mounted volume and cannot be ejected</source>
        <translation>%1 不是已挂载的卷，无法弹出</translation>
    </message>
</context>
<context>
    <name>PenSelection</name>
    <message>
        <source>The pen %1 is no longer connected.</source>
        <translation>点读笔 %1 已断开连接。</translation>
    </message>
    <message>
        <source>The pen %1 is no longer connected; now selected: %2.</source>
        <translation>点读笔 %1 已断开连接；现在选中的是 %2。</translation>
    </message>
</context>
<context>
    <name>ProjectCheck</name>
    <message>
        <source>cannot be read (%1): Build stops at it</source>
        <translation>无法读取（%1）：生成会在此中止</translation>
    </message>
    <message>
        <source>no MP3 frame found: the pen cannot play it</source>
        <translation>找不到 MP3 帧：点读笔无法播放</translation>
    </message>
    <message>
        <source>the last MP3 frame is cut off: the file is truncated</source>
        <translation>最后一个 MP3 帧不完整：文件被截断</translation>
    </message>
    <message>
        <source>the book name takes %1 bytes; it may take at most %2</source>
        <translation>书名占 %1 字节；最多只能占 %2 字节</translation>
    </message>
    <message>
        <source>the book GUID takes %1 bytes; it may take at most %2</source>
        <translation>图书 GUID 占 %1 字节；最多只能占 %2 字节</translation>
    </message>
    <message>
        <source>the project has no sounds: Build has nothing to put in the book</source>
        <translation>项目中没有声音：生成时没有内容可放入图书</translation>
    </message>
    <message>
        <source>no cover sound: Build and Install need one</source>
        <translation>没有封面声音：生成和安装都需要它</translation>
    </message>
    <message>
        <source>the cover OID %1 is set, but there is no cover sound: Build and Install need one</source>
        <translation>已设置封面 OID %1，但没有封面声音：生成和安装都需要它</translation>
    </message>
    <message>
        <source>the cover OID &quot;%1&quot; is not a number from 1 to %2: the pen cannot play the cover from it</source>
        <translation>封面 OID“%1”不是 1 到 %2 之间的数字：点读笔无法由它播放封面</translation>
    </message>
    <message>
        <source>the cover OID is this sound&apos;s OID too: the pen plays the cover for it</source>
        <translation>封面 OID 也是这个声音的 OID：点读笔会为它播放封面</translation>
    </message>
    <message>
        <source>the name is not an OID of digits: the book files it under OID %1</source>
        <translation>文件名不是由数字组成的 OID：图书会把它归到 OID %1</translation>
    </message>
    <message>
        <source>OID %1 lies above %2: Build refuses it</source>
        <translation>OID %1 大于 %2：生成会拒绝它</translation>
    </message>
    <message>
        <source>%1 gives OID %2 too: the book keeps only %3</source>
        <translation>%1 也对应 OID %2：图书只保留 %3</translation>
    </message>
    <message>
        <source>a sound in group A only: the pen plays it for both sounds</source>
        <translation>只有 A 组的声音：点读笔两个声音都播放它</translation>
    </message>
    <message>
        <source>a sound in group B only: the pen plays it for both sounds</source>
        <translation>只有 B 组的声音：点读笔两个声音都播放它</translation>
    </message>
    <message>
        <source>the sound list passes over this name: a sound&apos;s name has five digits (%1)</source>
        <translation>声音列表会略过这个文件名：声音的文件名是五位数字（%1）</translation>
    </message>
    <message>
        <source>the sound list passes over this name: a sound&apos;s name has five digits, OID 1 to %1</source>
        <translation>声音列表会略过这个文件名：声音的文件名是五位数字，OID 为 1 到 %1</translation>
    </message>
    <message>
        <source>%1 differ only in letter case: the book takes only one of them</source>
        <translation>%1 只有大小写不同：图书只会采用其中一个</translation>
    </message>
    <message>
        <source>left by an interrupted run: the next run on the project removes it</source>
        <translation>中断的操作遗留的文件：下次对项目操作时会删除它</translation>
    </message>
    <message>
        <source>the package would be %1 bytes; it can hold at most 4 GiB</source>
        <translation>包将有 %1 字节；最多只能容纳 4 GiB</translation>
    </message>
    <message>
        <source>title number %1 is taken on the pen (%2): Install asks before it replaces that book</source>
        <translation>点读笔上的书号 %1 已被占用（%2）：安装会先询问再替换那本书</translation>
    </message>
    <message>
        <source>the package (%1) does not fit in the pen&apos;s free space (%2, counting the book it replaces)</source>
        <translation>包（%1）放不进点读笔的剩余空间（%2，已算上将被替换的图书）</translation>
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
        <translation>OID %1 不在声音的 OID 范围 1 到 %2 之内：点读笔不会播放它</translation>
    </message>
    <message>
        <source>cannot be read: %1: Build leaves out the sounds in it</source>
        <translation>无法读取：%1：生成时会略过其中的声音</translation>
    </message>
    <message>
        <source>a folder, not a sound: Build leaves it out</source>
        <translation>是文件夹，不是声音：生成时会略过它</translation>
    </message>
    <message>
        <source>a link to a missing file: Build leaves it out</source>
        <translation>指向不存在文件的链接：生成时会略过它</translation>
    </message>
    <message>
        <source>a link loop: Build leaves it out</source>
        <translation>链接形成循环：生成时会略过它</translation>
    </message>
    <message>
        <source>cannot be read: %1: Build leaves it out</source>
        <translation>无法读取：%1：生成时会略过它</translation>
    </message>
    <message>
        <source>a draft spoken by the synthesiser, not recorded yet</source>
        <translation>草稿，由语音合成朗读，尚未录音</translation>
    </message>
    <message>
        <source>in the script, not recorded yet: &quot;%1&quot;</source>
        <translation>在脚本中，尚未录音：“%1”</translation>
    </message>
</context>
<context>
    <name>ProjectScript</name>
    <message>
        <source>(the script could not be updated: %1)</source>
        <translation>（无法更新脚本：%1）</translation>
    </message>
    <message>
        <source>%1 is larger than a script can be (%2 bytes)</source>
        <translation>%1 超出了脚本的大小上限（%2 字节）</translation>
    </message>
    <message>
        <source>%1, line %2: not a row of a script</source>
        <translation>%1 第 %2 行：不是有效的脚本条目</translation>
    </message>
    <message>
        <source>to record</source>
        <translation>待录</translation>
    </message>
    <message>
        <source>draft</source>
        <translation>草稿</translation>
    </message>
    <message>
        <source>recorded</source>
        <translation>已录</translation>
    </message>
    <message>
        <source>skipped</source>
        <translation>已跳过</translation>
    </message>
    <message>
        <source>%1 of %2 recorded, %3 skipped</source>
        <translation>%2 条中已录 %1 条，已跳过 %3 条</translation>
    </message>
</context>
<context>
    <name>SoundKeeping</name>
    <message>
        <source>the trash cannot be used</source>
        <translation>无法使用回收站</translation>
    </message>
    <message>
        <source>the trash is on another file system</source>
        <translation>回收站位于另一个文件系统</translation>
    </message>
    <message>
        <source>the trash has no free name</source>
        <translation>回收站中没有可用的文件名</translation>
    </message>
    <message>
        <source>%1: the folder cannot be made</source>
        <translation>%1：无法创建该文件夹</translation>
    </message>
    <message>
        <source>the trash: %1; the history folder: %2</source>
        <translation>回收站：%1；历史文件夹：%2</translation>
    </message>
    <message>
        <source>%1 was not replaced: the sound there could not be kept (%2)</source>
        <translation>未替换 %1：无法保留原有的声音（%2）</translation>
    </message>
    <message>
        <source>%1: the earlier sound is no longer in the trash</source>
        <translation>%1：原来的声音已不在回收站中</translation>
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
        <translation>无法写入临时文件：%1</translation>
    </message>
    <message>
        <source>ffmpeg could not be started: %1</source>
        <translation>无法启动 ffmpeg：%1</translation>
    </message>
    <message>
        <source>ffmpeg could not decode the sound: %1</source>
        <translation>ffmpeg 无法解码声音：%1</translation>
    </message>
    <message>
        <source>Cannot read a temporary file: %1</source>
        <translation>无法读取临时文件：%1</translation>
    </message>
    <message>
        <source>The sound server cannot play the sound (no server or no output).</source>
        <translation>声音服务器无法播放声音（没有服务器或没有输出设备）。</translation>
    </message>
    <message>
        <source>the sound cannot be read</source>
        <translation>无法读取这个声音</translation>
    </message>
    <message>
        <source>no samples</source>
        <translation>没有采样</translation>
    </message>
    <message>
        <source>the sound</source>
        <translation>这个声音</translation>
    </message>
</context>
<context>
    <name>SoundTable</name>
    <message>
        <source>cannot read %1: %2</source>
        <translation>无法读取 %1：%2</translation>
    </message>
    <message>
        <source>%1 is larger than %2 MiB</source>
        <translation>%1 大于 %2 MiB</translation>
    </message>
    <message>
        <source>the table has no rows</source>
        <translation>该表格没有任何行</translation>
    </message>
    <message>
        <source>unknown column &quot;%1&quot; in the header (oid, group, file, text, voice)</source>
        <translation>表头中有未知的列“%1”（oid、group、file、text、voice）</translation>
    </message>
    <message>
        <source>the column &quot;%1&quot; is named twice</source>
        <translation>列“%1”出现了两次</translation>
    </message>
    <message>
        <source>the header needs an &quot;oid&quot; column and a &quot;file&quot; or &quot;text&quot; column</source>
        <translation>表头需要一个“oid”列，以及一个“file”或“text”列</translation>
    </message>
    <message>
        <source>the OID &quot;%1&quot; is not a number from 1 to %2</source>
        <translation>OID“%1”不是 1 到 %2 之间的数字</translation>
    </message>
    <message>
        <source>the group &quot;%1&quot; is neither A nor B</source>
        <translation>分组“%1”既不是 A 也不是 B</translation>
    </message>
    <message>
        <source>the row has both a file and a text</source>
        <translation>该行同时有文件和文字</translation>
    </message>
    <message>
        <source>%1 is not an audio file (%2)</source>
        <translation>%1 不是音频文件（%2）</translation>
    </message>
    <message>
        <source>%1: no such file</source>
        <translation>%1：文件不存在</translation>
    </message>
    <message>
        <source>%1 is not a plain file</source>
        <translation>%1 不是普通文件</translation>
    </message>
    <message>
        <source>the row has neither a file nor a text</source>
        <translation>该行既没有文件也没有文字</translation>
    </message>
    <message>
        <source>OID %1 of group %2 is also in row %3</source>
        <translation>%2 组的 OID %1 也出现在第 %3 行</translation>
    </message>
    <message>
        <source>group %1 has a sound for OID %2 already</source>
        <translation>%1 组已有 OID %2 的声音</translation>
    </message>
    <message>
        <source>row %1: %2</source>
        <translation>第 %1 行：%2</translation>
    </message>
    <message>
        <source>the table is not %1 text (save it as CSV UTF-8, or choose the encoding it was saved in)</source>
        <translation>该表格不是 %1 文本（请另存为 CSV UTF-8，或选择保存时所用的编码）</translation>
    </message>
    <message>
        <source>the file holds binary data, not a table (save the table as CSV UTF-8, .xlsx or .ods)</source>
        <translation>该文件包含二进制数据，不是表格（请将表格另存为 CSV UTF-8、.xlsx 或 .ods）</translation>
    </message>
    <message>
        <source>the file is an Excel 97-2003 workbook (.xls), which is not read: save it as .xlsx or CSV UTF-8</source>
        <translation>该文件是 Excel 97-2003 工作簿 (.xls)，无法读取：请另存为 .xlsx 或 CSV UTF-8</translation>
    </message>
    <message>
        <source>the file is a PDF document, not a table: save the table as CSV UTF-8, .xlsx or .ods</source>
        <translation>该文件是 PDF 文档，不是表格：请将表格另存为 CSV UTF-8、.xlsx 或 .ods</translation>
    </message>
    <message>
        <source>row %1: a quote opens a field that is never closed</source>
        <translation>第 %1 行：引号开始的字段没有结束</translation>
    </message>
    <message>
        <source>the header has more than %1 columns</source>
        <translation>表头超过 %1 列</translation>
    </message>
    <message>
        <source>and %1 more problems</source>
        <translation>另有 %1 个问题</translation>
    </message>
</context>
<context>
    <name>SoundTools</name>
    <message>
        <source>%1 was not found (install it, or put it in the program folder)</source>
        <translation>未找到 %1（请安装它，或把它放到程序文件夹中）</translation>
    </message>
    <message>
        <source>the temporary folder %1 is full</source>
        <translation>临时文件夹 %1 已满</translation>
    </message>
    <message>
        <source>lame could not encode the sound</source>
        <translation>lame 无法编码该声音</translation>
    </message>
    <message>
        <source>mp3gain could not normalise the sound</source>
        <translation>mp3gain 无法调整该声音的音量</translation>
    </message>
    <message>
        <source>cannot write in %1: %2</source>
        <translation>无法写入 %1：%2</translation>
    </message>
    <message>
        <source>cannot read %1: %2</source>
        <translation>无法读取 %1：%2</translation>
    </message>
    <message>
        <source>the sound could not take its name: %1</source>
        <translation>声音文件无法改用其名称：%1</translation>
    </message>
    <message>
        <source> and %1 more</source>
        <translation>等，另有 %1 个</translation>
    </message>
    <message>
        <source>%1 of %2 sounds failed: %3</source>
        <translation>%2 个声音中有 %1 个失败：%3</translation>
    </message>
    <message>
        <source>not an MP3 sound: no MPEG audio frame was found</source>
        <translation>不是 MP3 声音：找不到 MPEG 音频帧</translation>
    </message>
    <message>
        <source>%1; the sound was taken without normalising</source>
        <translation>%1；该声音未经音量调整即被采用</translation>
    </message>
    <message>
        <source>ffmpeg could not decode the sound</source>
        <translation>ffmpeg 无法解码该声音</translation>
    </message>
    <message>
        <source>ffmpeg could not decode the sound: %1</source>
        <translation>ffmpeg 无法解码该声音：%1</translation>
    </message>
    <message>
        <source>espeak-ng could not speak the text</source>
        <translation>espeak-ng 无法朗读该文字</translation>
    </message>
    <message>
        <source>espeak-ng could not speak the text: %1</source>
        <translation>espeak-ng 无法朗读该文字：%1</translation>
    </message>
    <message>
        <source>the text is empty</source>
        <translation>文字为空</translation>
    </message>
    <message>
        <source>the text is longer than %1 bytes</source>
        <translation>文字超过 %1 字节</translation>
    </message>
    <message>
        <source>unknown voice &quot;%1&quot; (%2)</source>
        <translation>未知的语音“%1”（%2）</translation>
    </message>
    <message>
        <source>the speed must be %1 to %2 words a minute</source>
        <translation>语速必须为每分钟 %1 到 %2 个词</translation>
    </message>
    <message>
        <source>OID %1 has more than one file: %2</source>
        <translation>OID %1 有不止一个文件：%2</translation>
    </message>
    <message>
        <source>%1 lasts %2, longer than the %3 minutes a sound may last</source>
        <translation>%1 长 %2，超过了一个声音最长的 %3 分钟</translation>
    </message>
    <message>
        <source>%1: not a sound</source>
        <translation>%1：不是声音</translation>
    </message>
    <message>
        <source>more than %1</source>
        <translation>超过 %1</translation>
    </message>
    <message>
        <source>the text gives no sound</source>
        <translation>这段文字读不出声音</translation>
    </message>
    <message>
        <source>the take gives no sound</source>
        <translation>这次录音没有声音</translation>
    </message>
    <message>
        <source>Decoding %1: %2 of %3</source>
        <translation>正在解码 %1：%2 / %3</translation>
    </message>
    <message>
        <source>Making %1: %2 so far</source>
        <translation>正在制作 %1：已有 %2</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1：%2</translation>
    </message>
    <message>
        <source>%1: a folder, not a sound file</source>
        <translation>%1：是文件夹，不是声音文件</translation>
    </message>
    <message>
        <source>%1: not a regular file</source>
        <translation>%1：不是普通文件</translation>
    </message>
</context>
<context>
    <name>SpreadsheetFile</name>
    <message>
        <source>the spreadsheet is damaged (%1)</source>
        <translation>该电子表格已损坏（%1）</translation>
    </message>
    <message>
        <source>not a zip archive</source>
        <translation>不是 zip 压缩文件</translation>
    </message>
    <message>
        <source>the spreadsheet unpacks to more than %1 MiB (save the sheet as CSV UTF-8)</source>
        <translation>该电子表格解压后超过 %1 MiB（请将工作表另存为 CSV UTF-8）</translation>
    </message>
    <message>
        <source>%1 is missing</source>
        <translation>缺少 %1</translation>
    </message>
    <message>
        <source>an XML part ends early</source>
        <translation>某个 XML 部分提前结束</translation>
    </message>
    <message>
        <source>row %1 is out of order</source>
        <translation>第 %1 行顺序错乱</translation>
    </message>
    <message>
        <source>row %1 has a cell beyond column %2 (a table of sounds has five columns)</source>
        <translation>第 %1 行有超出第 %2 列的单元格（声音表格只有五列）</translation>
    </message>
    <message>
        <source>the sheet holds more than %1 MiB of text</source>
        <translation>该工作表的文本超过 %1 MiB</translation>
    </message>
    <message>
        <source>a cell outside a row</source>
        <translation>有单元格不在任何行中</translation>
    </message>
    <message>
        <source>a cell names a missing text</source>
        <translation>有单元格引用了不存在的文本</translation>
    </message>
    <message>
        <source>the file is a zip archive but no spreadsheet (save the table as .xlsx, .ods or CSV UTF-8)</source>
        <translation>该文件是 zip 压缩文件，但不是电子表格（请将表格另存为 .xlsx、.ods 或 CSV UTF-8）</translation>
    </message>
    <message>
        <source>the file is an OpenDocument file of type %1, not a spreadsheet (save the table as .ods, .xlsx or CSV UTF-8)</source>
        <translation>该文件是类型为 %1 的 OpenDocument 文件，不是电子表格（请将表格另存为 .ods、.xlsx 或 CSV UTF-8）</translation>
    </message>
    <message>
        <source>the file is a Word document, not a spreadsheet (save the table as .xlsx, .ods or CSV UTF-8)</source>
        <translation>该文件是 Word 文档，不是电子表格（请将表格另存为 .xlsx、.ods 或 CSV UTF-8）</translation>
    </message>
</context>
</TS>
