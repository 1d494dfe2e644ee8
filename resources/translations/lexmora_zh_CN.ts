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
</context>
<context>
    <name>CSoundListPanel</name>
    <message>
        <source>Audio files (%1)</source>
        <translation>音频文件 (%1)</translation>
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
