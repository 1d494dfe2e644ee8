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
        <source>The cover was not changed: %1 could not be copied.</source>
        <translation>封面未更改：无法复制 %1。</translation>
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
        <source>Audio files (%1)</source>
        <translation>音频文件 (%1)</translation>
    </message>
    <message>
        <source>Tables (*.csv *.tsv *.txt)|*.csv;*.tsv;*.txt|All files (*)|*||</source>
        <translation>表格 (*.csv *.tsv *.txt)|*.csv;*.tsv;*.txt|所有文件 (*)|*||</translation>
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
        <source>The OID must be a number from 1 to 65232.</source>
        <translation>OID 必须是 1 到 65232 之间的数字。</translation>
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
        <source>unknown voice "%1" (%2)</source>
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
        <source>the table is not UTF-8 text (save it as UTF-8)</source>
        <translation>该表格不是 UTF-8 文本（请另存为 UTF-8）</translation>
    </message>
    <message>
        <source>the table has no rows</source>
        <translation>该表格没有任何行</translation>
    </message>
    <message>
        <source>unknown column "%1" in the header (oid, group, file, text, voice)</source>
        <translation>表头中有未知的列“%1”（oid、group、file、text、voice）</translation>
    </message>
    <message>
        <source>the column "%1" is named twice</source>
        <translation>列“%1”出现了两次</translation>
    </message>
    <message>
        <source>the header needs an "oid" column and a "file" or "text" column</source>
        <translation>表头需要一个“oid”列，以及一个“file”或“text”列</translation>
    </message>
    <message>
        <source>the OID "%1" is not a number from 1 to %2</source>
        <translation>OID“%1”不是 1 到 %2 之间的数字</translation>
    </message>
    <message>
        <source>the group "%1" is neither A nor B</source>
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
        <source>unknown voice "%1" (%2)</source>
        <translation>未知的语音“%1”（%2）</translation>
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
        <source>The OID must be a number from 1 to 65232.</source>
        <translation>OID 必须是 1 到 65232 之间的数字。</translation>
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
</context>
</TS>
