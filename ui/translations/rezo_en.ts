<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
<context>
    <name>Koma</name>
    <message>
        <source>飛</source>
        <translation>rook</translation>
    </message>
    <message>
        <source>角</source>
        <translation>bishop</translation>
    </message>
    <message>
        <source>銀</source>
        <translation>silver</translation>
    </message>
    <message>
        <source>桂</source>
        <translation>knight</translation>
    </message>
    <message>
        <source>香</source>
        <translation>lance</translation>
    </message>
    <message>
        <source>歩</source>
        <translation>pawn</translation>
    </message>
    <message>
        <source>玉</source>
        <translation>king</translation>
    </message>
    <message>
        <source>金</source>
        <translation>gold</translation>
    </message>
    <message>
        <source>龍</source>
        <translation>dragon</translation>
    </message>
    <message>
        <source>馬</source>
        <translation>horse</translation>
    </message>
    <message>
        <source>成銀</source>
        <translation>promoted silver</translation>
    </message>
    <message>
        <source>成桂</source>
        <translation>promoted knight</translation>
    </message>
    <message>
        <source>成香</source>
        <translation>promoted lance</translation>
    </message>
    <message>
        <source>と</source>
        <translation>tokin</translation>
    </message>
</context>
<context>
    <name>SgAccess</name>
    <message>
        <source>盤</source>
        <translation>Board</translation>
    </message>
    <message>
        <source>空き</source>
        <translation>empty</translation>
    </message>
    <message>
        <source>なし</source>
        <translation>none</translation>
    </message>
    <message>
        <source>%1の持駒: %2</source>
        <translation>%1&apos;s hand: %2</translation>
    </message>
    <message>
        <source>一手戻しました</source>
        <translation>Took back a move</translation>
    </message>
    <message>
        <source>新しい対局です</source>
        <translation>A new game</translation>
    </message>
    <message>
        <source>棋譜を読み込みました</source>
        <translation>Game record loaded</translation>
    </message>
</context>
<context>
    <name>SgClockPanel</name>
    <message>
        <source>秒読み %1秒</source>
        <translation>Byoyomi %1 s</translation>
    </message>
    <message>
        <source>加算 %1秒</source>
        <translation>Increment %1 s</translation>
    </message>
    <message>
        <source>時間制限なし</source>
        <translation>No time limit</translation>
    </message>
</context>
<context>
    <name>SgKifu</name>
    <message>
        <source>QV軽視</source>
        <translation>QV records</translation>
    </message>
    <message>
        <source>KIF形式</source>
        <translation>KIF records</translation>
    </message>
    <message>
        <source>KI2形式</source>
        <translation>KI2 records</translation>
    </message>
    <message>
        <source>CSA形式</source>
        <translation>CSA records</translation>
    </message>
    <message>
        <source>USI形式</source>
        <translation>USI records</translation>
    </message>
    <message>
        <source>すべての棋譜</source>
        <translation>All game records</translation>
    </message>
    <message>
        <source>すべてのファイル</source>
        <translation>All files</translation>
    </message>
    <message>
        <source>QV形式</source>
        <translation>QV record</translation>
    </message>
    <message>
        <source>KIF形式 (Shift_JIS)</source>
        <translation>KIF record (Shift_JIS)</translation>
    </message>
    <message>
        <source>KIFU形式 (UTF-8)</source>
        <translation>KIFU record (UTF-8)</translation>
    </message>
    <message>
        <source>KI2形式 (Shift_JIS)</source>
        <translation>KI2 record (Shift_JIS)</translation>
    </message>
</context>
<context>
    <name>SgMain</name>
    <message>
        <source>先手:%1手目</source>
        <translation>Sente: move %1</translation>
    </message>
    <message>
        <source>後手:%1手目</source>
        <translation>Gote: move %1</translation>
    </message>
    <message>
        <source>先手番です</source>
        <translation>Sente to move</translation>
    </message>
    <message>
        <source>後手番です</source>
        <translation>Gote to move</translation>
    </message>
    <message>
        <source>%1は成りますか？</source>
        <translation>Promote the %1?</translation>
    </message>
    <message>
        <source>成/不成の選択</source>
        <translation>Promote or not</translation>
    </message>
    <message>
        <source>棋譜を読み込みました</source>
        <translation>Game record loaded</translation>
    </message>
    <message>
        <source>棋譜を保存しました</source>
        <translation>Game record saved</translation>
    </message>
    <message>
        <source>REzo Version %1 Copyright (C) 2026 the REzo developers</source>
        <translation>REzo Version %1 Copyright (C) 2026 the REzo developers</translation>
    </message>
    <message>
        <source>REzo for Windows</source>
        <translation>REzo for Windows</translation>
    </message>
    <message>
        <source>棋譜を保存しますか？</source>
        <translation>Save the game record?</translation>
    </message>
    <message>
        <source>終了の確認</source>
        <translation>Confirm exit</translation>
    </message>
    <message>
        <source>棋譜の読み込み</source>
        <translation>Open game record</translation>
    </message>
    <message>
        <source>対局モード</source>
        <translation>Game mode</translation>
    </message>
    <message>
        <source>一手戻す</source>
        <translation>Take back</translation>
    </message>
    <message>
        <source>投了</source>
        <translation>Resign</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>ファイル(&amp;F)</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>新規(&amp;N)</source>
        <translation>&amp;New</translation>
    </message>
    <message>
        <source>開く(&amp;O)</source>
        <translation>&amp;Open...</translation>
    </message>
    <message>
        <source>保存(&amp;S)</source>
        <translation>&amp;Save...</translation>
    </message>
    <message>
        <source>終了(&amp;X)</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>実行(&amp;R)</source>
        <translation>Boa&amp;rd</translation>
    </message>
    <message>
        <source>対局(&amp;R)</source>
        <translation>Sta&amp;rt a match</translation>
    </message>
    <message>
        <source>一手戻す(&amp;B)</source>
        <translation>Take &amp;back</translation>
    </message>
    <message>
        <source>投了(&amp;G)</source>
        <translation>Resi&amp;gn</translation>
    </message>
    <message>
        <source>ヘルプ(&amp;H)</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>バージョン情報(&amp;A)</source>
        <translation>&amp;About REzo</translation>
    </message>
    <message>
        <source>中断(&amp;P)</source>
        <translation>&amp;Pause</translation>
    </message>
    <message>
        <source>再開(&amp;C)</source>
        <translation>&amp;Continue</translation>
    </message>
    <message>
        <source>この局面より後の指し手を削除しますか？</source>
        <translation>Delete the moves after this position?</translation>
    </message>
    <message>
        <source>指し手の削除</source>
        <translation>Delete moves</translation>
    </message>
    <message>
        <source>開始局面</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>本譜にする</source>
        <translation>Make main line</translation>
    </message>
    <message>
        <source>変化を削除</source>
        <translation>Delete variation</translation>
    </message>
    <message>
        <source>最初へ(&amp;A)</source>
        <translation>To the st&amp;art</translation>
    </message>
    <message>
        <source>一手戻る(&amp;P)</source>
        <translation>&amp;Previous move</translation>
    </message>
    <message>
        <source>一手進む(&amp;N)</source>
        <translation>&amp;Next move</translation>
    </message>
    <message>
        <source>最後へ(&amp;E)</source>
        <translation>To the &amp;end</translation>
    </message>
    <message>
        <source>表示(&amp;V)</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>棋譜(&amp;K)</source>
        <translation>Record (&amp;K)</translation>
    </message>
    <message>
        <source>盤面反転(&amp;F)</source>
        <translation>&amp;Flip board</translation>
    </message>
    <message>
        <source>最終手を表示(&amp;L)</source>
        <translation>Mark &amp;last move</translation>
    </message>
    <message>
        <source>棋譜を保存しました（この形式は変化を保存できないため、表示中の手順のみ）</source>
        <translation>Record saved: this format holds no variations, so only the line shown</translation>
    </message>
    <message>
        <source>最近使ったファイル(&amp;R)</source>
        <translation>&amp;Recent files</translation>
    </message>
    <message>
        <source>言語(&amp;G)</source>
        <translation>Lan&amp;guage</translation>
    </message>
    <message>
        <source>日本語(&amp;J)</source>
        <translation>&amp;Japanese</translation>
    </message>
    <message>
        <source>English(&amp;E)</source>
        <translation>&amp;English</translation>
    </message>
    <message>
        <source>デスクトップの言語(&amp;D)</source>
        <translation>&amp;Desktop&apos;s language</translation>
    </message>
    <message>
        <source>棋譜を読み込み中のため操作できません</source>
        <translation>Reading a game record: the board cannot be used until it is read</translation>
    </message>
    <message>
        <source>確認</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>前回の対局を復元しますか？</source>
        <translation>Restore the last game?</translation>
    </message>
    <message>
        <source>対局の復元</source>
        <translation>Restore the game</translation>
    </message>
    <message>
        <source>前回の対局を復元できませんでした。自動保存のファイルを次の場所に残しました：
%1</source>
        <translation>The last game could not be restored. Its autosave file was kept here:
%1</translation>
    </message>
    <message>
        <source>棋譜をコピーしました</source>
        <translation>Game record copied</translation>
    </message>
    <message>
        <source>局面をコピーしました</source>
        <translation>Position copied</translation>
    </message>
    <message>
        <source>棋譜の保存</source>
        <translation>Save the game record</translation>
    </message>
    <message>
        <source>この対局は平手の初期局面から始まっていないため、QV形式では保存できません。KIF・KI2・CSA・USIのいずれかの形式で保存してください。</source>
        <translation>This game does not start from the even initial position, so it cannot be saved in QV format. Save it as KIF, KI2, CSA or USI.</translation>
    </message>
    <message>
        <source>編集(&amp;E)</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>棋譜をコピー(&amp;C)</source>
        <translation>&amp;Copy Game Record</translation>
    </message>
    <message>
        <source>局面をコピー(&amp;P)</source>
        <translation>Copy &amp;Position</translation>
    </message>
    <message>
        <source>SFEN(&amp;S)</source>
        <translation>&amp;SFEN</translation>
    </message>
    <message>
        <source>貼り付け(&amp;V)</source>
        <translation>Paste (&amp;V)</translation>
    </message>
    <message>
        <source>指し手入力(&amp;I)</source>
        <translation>&amp;Input a Move...</translation>
    </message>
    <message>
        <source>100%(&amp;1)</source>
        <translation>100%(&amp;1)</translation>
    </message>
    <message>
        <source>125%(&amp;2)</source>
        <translation>125%(&amp;2)</translation>
    </message>
    <message>
        <source>150%(&amp;3)</source>
        <translation>150%(&amp;3)</translation>
    </message>
    <message>
        <source>200%(&amp;4)</source>
        <translation>200%(&amp;4)</translation>
    </message>
    <message>
        <source>拡大(&amp;Z)</source>
        <translation>&amp;Zoom</translation>
    </message>
    <message>
        <source>大きく(&amp;I)</source>
        <translation>Zoom &amp;in</translation>
    </message>
    <message>
        <source>小さく(&amp;O)</source>
        <translation>Zoom &amp;out</translation>
    </message>
    <message>
        <source>棋譜の表記(&amp;N)</source>
        <translation>Move &amp;notation</translation>
    </message>
    <message>
        <source>西洋式(&amp;W)</source>
        <translation>&amp;Western</translation>
    </message>
    <message>
        <source>USI(&amp;U)</source>
        <translation>&amp;USI</translation>
    </message>
    <message>
        <source>言語に合わせる(&amp;L)</source>
        <translation>By the &amp;language</translation>
    </message>
</context>
<context>
    <name>SgNames</name>
    <message>
        <source>１</source>
        <translation>1</translation>
    </message>
    <message>
        <source>２</source>
        <translation>2</translation>
    </message>
    <message>
        <source>３</source>
        <translation>3</translation>
    </message>
    <message>
        <source>４</source>
        <translation>4</translation>
    </message>
    <message>
        <source>５</source>
        <translation>5</translation>
    </message>
    <message>
        <source>６</source>
        <translation>6</translation>
    </message>
    <message>
        <source>７</source>
        <translation>7</translation>
    </message>
    <message>
        <source>８</source>
        <translation>8</translation>
    </message>
    <message>
        <source>９</source>
        <translation>9</translation>
    </message>
    <message>
        <source>一</source>
        <translation>a</translation>
    </message>
    <message>
        <source>二</source>
        <translation>b</translation>
    </message>
    <message>
        <source>三</source>
        <translation>c</translation>
    </message>
    <message>
        <source>四</source>
        <translation>d</translation>
    </message>
    <message>
        <source>五</source>
        <translation>e</translation>
    </message>
    <message>
        <source>六</source>
        <translation>f</translation>
    </message>
    <message>
        <source>七</source>
        <translation>g</translation>
    </message>
    <message>
        <source>八</source>
        <translation>h</translation>
    </message>
    <message>
        <source>九</source>
        <translation>i</translation>
    </message>
    <message>
        <source>先手</source>
        <translation>sente</translation>
    </message>
    <message>
        <source>後手</source>
        <translation>gote</translation>
    </message>
</context>
<context>
    <name>SgTyped</name>
    <message>
        <source>指し手入力</source>
        <translation>Input a Move</translation>
    </message>
    <message>
        <source>指し手（７六歩、同銀右、４五角打、7g7f、7776FU など）:</source>
        <translation>Move (as 7g7f, P*5e, 7776FU, ７六歩 or 同銀右):</translation>
    </message>
    <message>
        <source>そこに動かせる駒がありません</source>
        <translation>No piece of the side to move stands there</translation>
    </message>
    <message>
        <source>その駒はそこへ動けません</source>
        <translation>That piece does not move that way</translation>
    </message>
    <message>
        <source>そこには自分の駒があります</source>
        <translation>Your own piece stands there</translation>
    </message>
    <message>
        <source>途中に駒があって進めません</source>
        <translation>A piece stands in the way</translation>
    </message>
    <message>
        <source>この手では成れません</source>
        <translation>This move cannot promote</translation>
    </message>
    <message>
        <source>成らなければ指せない手です</source>
        <translation>This move must promote</translation>
    </message>
    <message>
        <source>持駒に%1がありません</source>
        <translation>No %1 in hand</translation>
    </message>
    <message>
        <source>駒のある升には打てません</source>
        <translation>A piece cannot be dropped on another</translation>
    </message>
    <message>
        <source>そこに打つと動けない駒になります</source>
        <translation>Dropped there, the piece could never move</translation>
    </message>
    <message>
        <source>この盤では成らない桂を１筋と９筋に置けません</source>
        <translation>On this board an unpromoted knight may not stand on file 1 or 9</translation>
    </message>
    <message>
        <source>この手は指せません</source>
        <translation>This move cannot be played</translation>
    </message>
    <message>
        <source>指し手として読めません</source>
        <translation>Not a move in any notation</translation>
    </message>
    <message>
        <source>いまは%1の手番です</source>
        <translation>It is %1 to move</translation>
    </message>
    <message>
        <source>まだ指し手がないので「同」は使えません</source>
        <translation>No move was made yet for 同 to refer to</translation>
    </message>
    <message>
        <source>%1へ行ける%2がありません</source>
        <translation>No %2 can go to %1</translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
    <message>
        <source>%1へ行ける%2が%3枚あります: %4</source>
        <translation>%3 pieces (%2) can go to %1: %4</translation>
    </message>
</context>
<context>
    <name>SgWhy</name>
    <message>
        <source>文字でないデータがあります</source>
        <translation>data that is not text</translation>
    </message>
    <message>
        <source>UTF-8でもShift_JISでもない文字があります</source>
        <translation>text that is neither UTF-8 nor Shift_JIS</translation>
    </message>
    <message>
        <source>指し手でも見出しでもコメントでもない行です</source>
        <translation>a line that is neither a move, a header nor a comment</translation>
    </message>
    <message>
        <source>駒の名前が読めません</source>
        <translation>an unknown piece name</translation>
    </message>
    <message>
        <source>駒の文字が読めません</source>
        <translation>an unknown piece letter</translation>
    </message>
    <message>
        <source>移動先のマスがありません</source>
        <translation>no destination square</translation>
    </message>
    <message>
        <source>移動先が盤の外です</source>
        <translation>a destination off the board</translation>
    </message>
    <message>
        <source>移動元が盤の外です</source>
        <translation>an origin off the board</translation>
    </message>
    <message>
        <source>盤の外のマスです</source>
        <translation>a square off the board</translation>
    </message>
    <message>
        <source>移動元が(11)から(99)ではありません</source>
        <translation>an origin that is not (11) to (99)</translation>
    </message>
    <message>
        <source>移動元がありません</source>
        <translation>no origin</translation>
    </message>
    <message>
        <source>成駒を打っています</source>
        <translation>a drop of a promoted piece</translation>
    </message>
    <message>
        <source>前の指し手がないのに「同」です</source>
        <translation>同 (same square) with no move before it</translation>
    </message>
    <message>
        <source>指し手の後に余計な文字があります</source>
        <translation>unexpected text after the move</translation>
    </message>
    <message>
        <source>指し手の間に余計な文字があります</source>
        <translation>text between the moves</translation>
    </message>
    <message>
        <source>消費時間の括弧が閉じていません</source>
        <translation>an unclosed time</translation>
    </message>
    <message>
        <source>どの駒が動くのか決まりません</source>
        <translation>the words do not say which piece moves</translation>
    </message>
    <message>
        <source>指し手を読み取れません</source>
        <translation>moves found but none read</translation>
    </message>
    <message>
        <source>CSA形式の行として読めません</source>
        <translation>not a CSA statement</translation>
    </message>
    <message>
        <source>CSA形式の指し手として読めません</source>
        <translation>a move that is not like +7776FU</translation>
    </message>
    <message>
        <source>開始局面より前に指し手があります</source>
        <translation>a move before the start position</translation>
    </message>
    <message>
        <source>指し手の後に手番があります</source>
        <translation>a side to move after the moves</translation>
    </message>
    <message>
        <source>USI形式の指し手として読めません</source>
        <translation>a move that is not like 7g7f</translation>
    </message>
    <message>
        <source>positionコマンドがありません</source>
        <translation>no position command</translation>
    </message>
    <message>
        <source>positionコマンドが複数あります</source>
        <translation>more than one position command</translation>
    </message>
    <message>
        <source>開始局面の指定がありません</source>
        <translation>a position command without its start</translation>
    </message>
    <message>
        <source>局面図の段か持駒が欠けています</source>
        <translation>a position diagram without its nine rows and both hands</translation>
    </message>
    <message>
        <source>玉を打つ手はUSI形式で書けません</source>
        <translation>a king drop has no USI form</translation>
    </message>
    <message>
        <source>持駒の玉はSFENで書けません</source>
        <translation>a king in hand has no SFEN form</translation>
    </message>
    <message>
        <source>Shift_JISで書けない文字があります</source>
        <translation>a character with no Shift_JIS form</translation>
    </message>
    <message>
        <source>盤の外のマスを指しています</source>
        <translation>a square off the board</translation>
    </message>
    <message>
        <source>移動元に手番の駒がありません</source>
        <translation>no piece of the side to move on the origin</translation>
    </message>
    <message>
        <source>その駒の動きではありません</source>
        <translation>not that piece&apos;s movement</translation>
    </message>
    <message>
        <source>移動先に自分の駒があります</source>
        <translation>own piece on the destination</translation>
    </message>
    <message>
        <source>途中に駒があって進めません</source>
        <translation>the path is blocked</translation>
    </message>
    <message>
        <source>成れない手で成っています</source>
        <translation>a promotion where none is possible</translation>
    </message>
    <message>
        <source>成らなければならない駒が成っていません</source>
        <translation>a piece that must promote does not</translation>
    </message>
    <message>
        <source>持駒にない駒を打っています</source>
        <translation>a drop of a piece not in hand</translation>
    </message>
    <message>
        <source>駒のあるマスに打っています</source>
        <translation>a drop on an occupied square</translation>
    </message>
    <message>
        <source>行き所のないマスに打っています</source>
        <translation>a drop where the piece could never move</translation>
    </message>
    <message>
        <source>この盤では成らない桂は端の筋に行けません</source>
        <translation>on this board an unpromoted knight may not stand on file 1 or 9</translation>
    </message>
    <message>
        <source>棋譜が途中で切れているか壊れています</source>
        <translation>the record ends early or is damaged</translation>
    </message>
    <message>
        <source>「%1」を読めません</source>
        <translation>cannot read &quot;%1&quot;</translation>
    </message>
    <message>
        <source>この形式の棋譜として読めません</source>
        <translation>not a record of this format</translation>
    </message>
    <message>
        <source>%1行目: </source>
        <translation>line %1: </translation>
    </message>
    <message>
        <source>%1手目: </source>
        <translation>move %1: </translation>
    </message>
    <message>
        <source>ファイルを扱う許可がありません</source>
        <translation>permission denied</translation>
    </message>
    <message>
        <source>ディスクに空きがありません</source>
        <translation>no space left on the disk</translation>
    </message>
    <message>
        <source>読み出し専用の場所です</source>
        <translation>a read-only place</translation>
    </message>
    <message>
        <source>フォルダです</source>
        <translation>a folder</translation>
    </message>
    <message>
        <source>普通のファイルではありません</source>
        <translation>not a regular file</translation>
    </message>
    <message>
        <source>シンボリックリンクの先がありません</source>
        <translation>a symbolic link that names nothing</translation>
    </message>
    <message>
        <source>シンボリックリンクが循環しています</source>
        <translation>a loop of symbolic links</translation>
    </message>
    <message>
        <source>共有フォルダにある他の人のシンボリックリンクです</source>
        <translation>another user&apos;s symbolic link in a shared folder</translation>
    </message>
    <message>
        <source>このフォルダには新しいファイルを作れません</source>
        <translation>the folder takes no new file</translation>
    </message>
    <message>
        <source>保存先のフォルダがありません</source>
        <translation>the folder does not exist</translation>
    </message>
    <message>
        <source>ファイルがありません</source>
        <translation>no such file</translation>
    </message>
    <message>
        <source>棋譜を読み込めませんでした</source>
        <translation>Could not load the game record</translation>
    </message>
    <message>
        <source>%1手目はこの盤では指せません。%2手目までを開きますか？</source>
        <translation>Move %1 cannot be played on this board. Open the record up to move %2?</translation>
    </message>
    <message>
        <source>%1手目: %2。%3手目までを開きますか？</source>
        <translation>Move %1: %2. Open the record up to move %3?</translation>
    </message>
    <message>
        <source>このフォルダには新しいファイルを作れないため、保存できません。保存では新しいファイルを書いてから元のファイルと置き換えるので、元のファイルは書き換えていません。フォルダを書き込めるようにするか、別のフォルダに保存してください。</source>
        <translation>The game cannot be saved: no new file can be made in this folder. Saving writes a new file and then puts it in the old one&apos;s place, so the old file has not been changed. Make the folder writable, or save to another folder.</translation>
    </message>
    <message>
        <source>棋譜を保存できませんでした</source>
        <translation>Could not save the game record</translation>
    </message>
    <message>
        <source>クリップボードに文字がありません</source>
        <translation>the clipboard holds no text</translation>
    </message>
    <message>
        <source>メモリが足りません</source>
        <translation>out of memory</translation>
    </message>
    <message>
        <source>読み込みを始められません</source>
        <translation>the reading could not start</translation>
    </message>
    <message>
        <source>後手の手番に先手の指し手があります</source>
        <translation>Sente&apos;s move where Gote is to move</translation>
    </message>
    <message>
        <source>先手の手番に後手の指し手があります</source>
        <translation>Gote&apos;s move where Sente is to move</translation>
    </message>
</context>
<context>
    <name>TSgMainForm</name>
    <message>
        <source>終局後は指せません</source>
        <translation>The game is over: no more moves</translation>
    </message>
    <message>
        <source>対局を中断しています</source>
        <translation>The match is paused</translation>
    </message>
    <message>
        <source>先手</source>
        <translation>Sente</translation>
    </message>
    <message>
        <source>後手</source>
        <translation>Gote</translation>
    </message>
    <message>
        <source>まで%1手で%2の切れ負け</source>
        <translation>%2 lost on time after %1 moves</translation>
    </message>
    <message>
        <source>まで%1手で%2の勝ち</source>
        <translation>%2 won in %1 moves</translation>
    </message>
    <message>
        <source>対局中は最後の局面で指します</source>
        <translation>In a match, moves are made on the last position</translation>
    </message>
</context>
<context>
    <name>TSgMatchDialog</name>
    <message>
        <source>10分＋秒読み30秒</source>
        <translation>10 min + 30 s byoyomi</translation>
    </message>
    <message>
        <source>3分＋加算2秒</source>
        <translation>3 min + 2 s increment</translation>
    </message>
    <message>
        <source>秒読み30秒</source>
        <translation>30 s byoyomi</translation>
    </message>
    <message>
        <source>時間制限なし</source>
        <translation>No time limit</translation>
    </message>
    <message>
        <source>対局</source>
        <translation>Match</translation>
    </message>
    <message>
        <source>先手</source>
        <translation>Sente</translation>
    </message>
    <message>
        <source>後手</source>
        <translation>Gote</translation>
    </message>
    <message>
        <source>持ち時間</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>後手は別の持ち時間</source>
        <translation>Gote has its own time</translation>
    </message>
    <message>
        <source>表示中の局面から</source>
        <translation>From the position shown</translation>
    </message>
    <message>
        <source>平手の初期局面から</source>
        <translation>From the even start</translation>
    </message>
    <message>
        <source>開始</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>持ち時間＋秒読み</source>
        <translation>Time + byoyomi</translation>
    </message>
    <message>
        <source>持ち時間＋加算</source>
        <translation>Time + increment</translation>
    </message>
    <message>
        <source>分</source>
        <translation>m</translation>
    </message>
    <message>
        <source>秒</source>
        <translation>s</translation>
    </message>
</context>
</TS>
