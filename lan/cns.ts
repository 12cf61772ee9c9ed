<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="zh_CN">
<context>
    <name>MainWindow</name>
    <message>
        <source>触摸屏现场工具</source>
        <translation>触摸屏现场工具</translation>
    </message>
    <message>
        <source>   诊 断  </source>
        <translation>   诊 断  </translation>
    </message>
    <message>
        <source>   校 准  </source>
        <translation>   校 准  </translation>
    </message>
    <message>
        <source>   TUIO</source>
        <translation>   TUIO</translation>
    </message>
    <message>
        <source>  产品信息</source>
        <translation>  产品信息</translation>
    </message>
    <message>
        <source>  信号查看</source>
        <translation>  信号查看</translation>
    </message>
    <message>
        <source>  画点测试</source>
        <translation>  画点测试</translation>
    </message>
    <message>
        <source>简体中文</source>
        <translation>简体中文</translation>
    </message>
    <message>
        <source>English</source>
        <translation>English</translation>
    </message>
    <message>
        <source>繁体中文</source>
        <translation>繁體中文</translation>
    </message>
    <message>
        <source>选择语言:</source>
        <translation>选择语言:</translation>
    </message>
    <message>
        <source>NWPushButton</source>
        <translation>NWPushButton</translation>
    </message>
    <message>
        <source>   关于...</source>
        <translation>   关于...</translation>
    </message>
    <message>
        <source>Diagnostic tool</source>
        <translation>诊断工具</translation>
    </message>
    <message>
        <source>Connected!</source>
        <translation>已连接!</translation>
    </message>
    <message>
        <source>Disconnected!</source>
        <translation>未连接!</translation>
    </message>
</context>
<context>
    <name>QCustomPlot</name>
    <message>
        <source>退出</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>强弱评估</source>
        <translation>强弱评估</translation>
    </message>
</context>
<context>
    <name>QDialogButtonBox</name>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
</context>
<context>
    <name>QFileDialog</name>
    <message>
        <source>%1 already exists.
Do you want to replace it?</source>
        <translation>%1 已存在。
要替换它吗？</translation>
    </message>
</context>
<context>
    <name>QThread</name>
    <message>
        <source>PanelConnect</source>
        <translation>面板已连接</translation>
    </message>
    <message>
        <source>PanelUnconnect</source>
        <translation>面板未连接</translation>
    </message>
    <message>
        <source>log creat error!</source>
        <translation>日志文件创建失败!</translation>
    </message>
    <message>
        <source>正常</source>
        <translation>正常</translation>
    </message>
    <message>
        <source>空白</source>
        <translation>空白</translation>
    </message>
    <message>
        <source>损坏</source>
        <translation>损坏</translation>
    </message>
    <message>
        <source>未知</source>
        <translation>未知</translation>
    </message>
    <message>
        <source>错误</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>获取数据长度有误，解析失败！</source>
        <translation>获取数据长度有误，解析失败！</translation>
    </message>
</context>
<context>
    <name>subDialog_batchSet</name>
    <message>
        <source>参数批量修改</source>
        <translation>参数批量修改</translation>
    </message>
    <message>
        <source>起始地址：</source>
        <translation>起始地址：</translation>
    </message>
    <message>
        <source>设定板数：</source>
        <translation>设定板数：</translation>
    </message>
    <message>
        <source>设定项目：</source>
        <translation>设定项目：</translation>
    </message>
    <message>
        <source>接收增益1</source>
        <translation>接收增益1</translation>
    </message>
    <message>
        <source>接收增益2</source>
        <translation>接收增益2</translation>
    </message>
    <message>
        <source>发射功率</source>
        <translation>发射功率</translation>
    </message>
    <message>
        <source>设定参数：</source>
        <translation>设定参数：</translation>
    </message>
    <message>
        <source>设 置</source>
        <translation>设 置</translation>
    </message>
    <message>
        <source>起始地址超出范围</source>
        <translation>起始地址超出范围</translation>
    </message>
    <message>
        <source>设定板数超出范围</source>
        <translation>设定板数超出范围</translation>
    </message>
    <message>
        <source>选择正确的设定项目</source>
        <translation>选择正确的设定项目</translation>
    </message>
    <message>
        <source>选择正确的设定参数</source>
        <translation>选择正确的设定参数</translation>
    </message>
</context>
<context>
    <name>subDialog_gainTable</name>
    <message>
        <source>信号增益调节</source>
        <translation>信号增益调节</translation>
    </message>
    <message>
        <source>板地址</source>
        <translation>板地址</translation>
    </message>
    <message>
        <source>0轴增益1</source>
        <translation>0轴增益1</translation>
    </message>
    <message>
        <source>0轴增益2</source>
        <translation>0轴增益2</translation>
    </message>
    <message>
        <source>发射功率</source>
        <translation>发射功率</translation>
    </message>
    <message>
        <source>0轴增益1[用户]</source>
        <translation>0轴增益1[用户]</translation>
    </message>
    <message>
        <source>0轴增益2[用户]</source>
        <translation>0轴增益2[用户]</translation>
    </message>
    <message>
        <source>发射功率[用户]</source>
        <translation>发射功率[用户]</translation>
    </message>
    <message>
        <source>接收增益1 (0~7)</source>
        <translation>接收增益1 (0~7)</translation>
    </message>
    <message>
        <source>接收增益2 (0~3)</source>
        <translation>接收增益2 (0~3)</translation>
    </message>
    <message>
        <source>自动增益调整</source>
        <translation>自动增益调整</translation>
    </message>
    <message>
        <source>各轴增益独立调整</source>
        <translation>各轴增益独立调整</translation>
    </message>
    <message>
        <source>同轴增益均衡</source>
        <translation>同轴增益均衡</translation>
    </message>
    <message>
        <source>使能串口报告</source>
        <translation>使能串口报告</translation>
    </message>
    <message>
        <source>OVX串口协议</source>
        <translation>OVX串口协议</translation>
    </message>
    <message>
        <source>Korvane串口协议</source>
        <translation>Korvane串口协议</translation>
    </message>
    <message>
        <source>Belmor手势协议</source>
        <translation>Belmor手势协议</translation>
    </message>
    <message>
        <source>BelmorOSD协议</source>
        <translation>BelmorOSD协议</translation>
    </message>
    <message>
        <source>TarvikOSD协议</source>
        <translation>TarvikOSD协议</translation>
    </message>
    <message>
        <source>Dovrel中控板协议</source>
        <translation>Dovrel中控板协议</translation>
    </message>
    <message>
        <source>Pemtra无安卓OSD</source>
        <translation>Pemtra无安卓OSD</translation>
    </message>
    <message>
        <source>3M EXII 协议</source>
        <translation>3M EXII 协议</translation>
    </message>
    <message>
        <source>Ulvane</source>
        <translation>Ulvane</translation>
    </message>
    <message>
        <source>Kestor定制协议</source>
        <translation>Kestor定制协议</translation>
    </message>
    <message>
        <source>IR军工</source>
        <translation>IR军工</translation>
    </message>
    <message>
        <source>PemtraQM470安卓OSD上拉手势</source>
        <translation>PemtraQM470安卓OSD上拉手势</translation>
    </message>
    <message>
        <source>新Ulvane协议</source>
        <translation>新Ulvane协议</translation>
    </message>
    <message>
        <source>DranvikRB26主板协议</source>
        <translation>DranvikRB26主板协议</translation>
    </message>
    <message>
        <source>[用户]</source>
        <translation>[用户]</translation>
    </message>
    <message>
        <source>读 取</source>
        <translation>读 取</translation>
    </message>
    <message>
        <source>批量修改</source>
        <translation>批量修改</translation>
    </message>
    <message>
        <source>下 载</source>
        <translation>下 载</translation>
    </message>
    <message>
        <source>恢复出厂参数</source>
        <translation>恢复出厂参数</translation>
    </message>
    <message>
        <source>重 启</source>
        <translation>重 启</translation>
    </message>
    <message>
        <source>设备未连接</source>
        <translation>设备未连接</translation>
    </message>
    <message>
        <source>参数下载失败！</source>
        <translation>参数下载失败！</translation>
    </message>
    <message>
        <source>采样点</source>
        <translation>采样点</translation>
    </message>
    <message>
        <source>采样点[用户]</source>
        <translation>采样点[用户]</translation>
    </message>
    <message>
        <source>设备忙，请稍后再试！</source>
        <translation>设备忙，请稍后再试！</translation>
    </message>
    <message>
        <source>下载参数，请确认？</source>
        <translation>下载参数，请确认？</translation>
    </message>
    <message>
        <source>用户参数将被删除，且不可恢复，确定吗？</source>
        <translation>用户参数将被删除，且不可恢复，确定吗？</translation>
    </message>
    <message>
        <source>参数正在下载，请稍后再试！</source>
        <translation>参数正在下载，请稍后再试！</translation>
    </message>
    <message>
        <source>设备参数未读取完成，请稍后再试！</source>
        <translation>设备参数未读取完成，请稍后再试！</translation>
    </message>
    <message>
        <source>参数太多，需要修改程序！</source>
        <translation>参数太多，需要修改程序！</translation>
    </message>
    <message>
        <source>参数块大小无效，不能下载！</source>
        <translation>参数块大小无效，不能下载！</translation>
    </message>
    <message>
        <source>参数块地址无效，不能下载！</source>
        <translation>参数块地址无效，不能下载！</translation>
    </message>
    <message>
        <source>增益1越限[0,7]</source>
        <translation>增益1越限[0,7]</translation>
    </message>
    <message>
        <source>增益2越限[0,3]</source>
        <translation>增益2越限[0,3]</translation>
    </message>
    <message>
        <source>发射功率越限[0,7]</source>
        <translation>发射功率越限[0,7]</translation>
    </message>
    <message>
        <source>采样点越限[0,255]</source>
        <translation>采样点越限[0,255]</translation>
    </message>
    <message>
        <source>board</source>
        <translation>板</translation>
    </message>
    <message>
        <source>InvalidParam</source>
        <translation>参数无效</translation>
    </message>
</context>
<context>
    <name>subDialog_orientation</name>
    <message>
        <source>Display Orientation</source>
        <translation>显示方向</translation>
    </message>
    <message>
        <source>显示器：</source>
        <translation>显示器：</translation>
    </message>
    <message>
        <source>方向自动识别</source>
        <translation>方向自动识别</translation>
    </message>
    <message>
        <source>当前为:</source>
        <translation>当前为:</translation>
    </message>
</context>
<context>
    <name>subDialog_report</name>
    <message>
        <source>检测报告</source>
        <translation>检测报告</translation>
    </message>
    <message>
        <source>打开其他报表</source>
        <translation>打开其他报表</translation>
    </message>
</context>
<context>
    <name>subw_about</name>
    <message>
        <source>关于</source>
        <translation>关于</translation>
    </message>
    <message>
        <source>statusTip</source>
        <translation>statusTip</translation>
    </message>
    <message>
        <source>accessibleName</source>
        <translation>accessibleName</translation>
    </message>
    <message>
        <source>accessibleDescription</source>
        <translation>accessibleDescription</translation>
    </message>
    <message>
        <source>版本 Version 3.0</source>
        <translation>版本 Version 3.0</translation>
    </message>
    <message>
        <source>发布时间 2020年 9月 1日</source>
        <translation>发布时间 2020年 9月 1日</translation>
    </message>
    <message>
        <source>版权所有 保留所有权利</source>
        <translation>版权所有 保留所有权利</translation>
    </message>
    <message>
        <source>用 户 手 册</source>
        <translation>用 户 手 册</translation>
    </message>
    <message>
        <source>Ovex</source>
        <translation>Ovex</translation>
    </message>
    <message>
        <source>公司logo</source>
        <translation>公司logo</translation>
    </message>
    <message>
        <source>公司名称</source>
        <translation>公司名称</translation>
    </message>
    <message>
        <source>公司网址</source>
        <translation>公司网址</translation>
    </message>
    <message>
        <source>返回</source>
        <translation>返回</translation>
    </message>
    <message>
        <source>无法打开用户手册：%1</source>
        <translation>无法打开用户手册：%1</translation>
    </message>
</context>
<context>
    <name>subw_calibrate</name>
    <message>
        <source>校准</source>
        <translation>校准</translation>
    </message>
    <message>
        <source>Press &apos;ESC&apos; key or dual-touch more than 3 seconds to Exit!</source>
        <translation>按“ESC”键或双指触摸超过3秒退出！</translation>
    </message>
</context>
<context>
    <name>subw_calibrateConf</name>
    <message>
        <source>校 准</source>
        <translation>校 准</translation>
    </message>
    <message>
        <source>区域校准模式</source>
        <translation>区域校准模式</translation>
    </message>
    <message>
        <source>屏蔽区域外触摸</source>
        <translation>屏蔽区域外触摸</translation>
    </message>
    <message>
        <source>左上角X坐标(pixel)：</source>
        <translation>左上角X坐标(pixel)：</translation>
    </message>
    <message>
        <source>左上角Y坐标(pixel)：</source>
        <translation>左上角Y坐标(pixel)：</translation>
    </message>
    <message>
        <source>区域宽度(pixel)：</source>
        <translation>区域宽度(pixel)：</translation>
    </message>
    <message>
        <source>区域高度(pixel)：</source>
        <translation>区域高度(pixel)：</translation>
    </message>
    <message>
        <source>边缘坐标扩展</source>
        <translation>边缘坐标扩展</translation>
    </message>
    <message>
        <source>左边(mm)：</source>
        <translation>左边(mm)：</translation>
    </message>
    <message>
        <source>右边(mm)：</source>
        <translation>右边(mm)：</translation>
    </message>
    <message>
        <source>上边(mm)：</source>
        <translation>上边(mm)：</translation>
    </message>
    <message>
        <source>下边(mm)：</source>
        <translation>下边(mm)：</translation>
    </message>
    <message>
        <source>显示器：</source>
        <translation>显示器：</translation>
    </message>
    <message>
        <source>方向自动识别</source>
        <translation>方向自动识别</translation>
    </message>
    <message>
        <source>当前为:</source>
        <translation>当前为:</translation>
    </message>
    <message>
        <source>校准点：</source>
        <translation>校准点：</translation>
    </message>
    <message>
        <source>辅助校准点</source>
        <translation>辅助校准点</translation>
    </message>
    <message>
        <source>校准点距离触摸边缘像素</source>
        <translation>校准点距离触摸边缘像素</translation>
    </message>
    <message>
        <source>左(pixel）：</source>
        <translation>左(pixel）：</translation>
    </message>
    <message>
        <source>右(pixel）：</source>
        <translation>右(pixel）：</translation>
    </message>
    <message>
        <source>上(pixel）：</source>
        <translation>上(pixel）：</translation>
    </message>
    <message>
        <source>下(pixel）：</source>
        <translation>下(pixel）：</translation>
    </message>
    <message>
        <source>导出结果</source>
        <translation>导出结果</translation>
    </message>
    <message>
        <source>Windows系统校准</source>
        <translation>Windows系统校准</translation>
    </message>
    <message>
        <source>多区域校准</source>
        <translation>多区域校准</translation>
    </message>
    <message>
        <source>恢复默认</source>
        <translation>恢复默认</translation>
    </message>
    <message>
        <source>开始校准</source>
        <translation>开始校准</translation>
    </message>
    <message>
        <source>调整方向并下载</source>
        <translation>调整方向并下载</translation>
    </message>
    <message>
        <source>[不旋转]</source>
        <translation>[不旋转]</translation>
    </message>
    <message>
        <source>[顺时针旋转90°]</source>
        <translation>[顺时针旋转90°]</translation>
    </message>
    <message>
        <source>[旋转180°]</source>
        <translation>[旋转180°]</translation>
    </message>
    <message>
        <source>[逆时针旋转90°]</source>
        <translation>[逆时针旋转90°]</translation>
    </message>
    <message>
        <source>[横向]</source>
        <translation>[横向]</translation>
    </message>
    <message>
        <source>[纵向]</source>
        <translation>[纵向]</translation>
    </message>
    <message>
        <source>[横向翻转]</source>
        <translation>[横向翻转]</translation>
    </message>
    <message>
        <source>[纵向翻转]</source>
        <translation>[纵向翻转]</translation>
    </message>
    <message>
        <source>未读到触摸框的灯数，无法进行边缘坐标扩展。</source>
        <translation>未读到触摸框的灯数，无法进行边缘坐标扩展。</translation>
    </message>
    <message>
        <source>均匀拉升会导致定位误差！</source>
        <translation>均匀拉升会导致定位误差！</translation>
    </message>
    <message>
        <source>本系统不提供Windows系统校准。</source>
        <translation>本系统不提供Windows系统校准。</translation>
    </message>
    <message>
        <source>设备未连接</source>
        <translation>设备未连接</translation>
    </message>
    <message>
        <source>固件版本太低，不支持该功能。</source>
        <translation>固件版本太低，不支持该功能。</translation>
    </message>
    <message>
        <source>无法读取屏幕尺寸！</source>
        <translation>无法读取屏幕尺寸！</translation>
    </message>
    <message>
        <source>平均误差:</source>
        <translation>平均误差:</translation>
    </message>
    <message>
        <source>像素</source>
        <translation>像素</translation>
    </message>
    <message>
        <source>误差较大！建议重新校准！</source>
        <translation>误差较大！建议重新校准！</translation>
    </message>
    <message>
        <source>触摸坐标范围：</source>
        <translation>触摸坐标范围：</translation>
    </message>
    <message>
        <source>校准完成！</source>
        <translation>校准完成！</translation>
    </message>
    <message>
        <source>无校准数据，请先校准！</source>
        <translation>无校准数据，请先校准！</translation>
    </message>
    <message>
        <source>清除校准数据</source>
        <translation>清除校准数据</translation>
    </message>
    <message>
        <source>确定清除校准数据吗？</source>
        <translation>确定清除校准数据吗？</translation>
    </message>
    <message>
        <source>清除后触摸点将恢复原始位置。</source>
        <translation>清除后触摸点将恢复原始位置。</translation>
    </message>
    <message>
        <source>校准尚未完成，校准数据无效！</source>
        <translation>校准尚未完成，校准数据无效！</translation>
    </message>
    <message>
        <source>无法创建文件！</source>
        <translation>无法创建文件！</translation>
    </message>
    <message>
        <source>设备忙，请稍后再试！</source>
        <translation>设备忙，请稍后再试！</translation>
    </message>
    <message>
        <source>校准数据下载失败！</source>
        <translation>校准数据下载失败！</translation>
    </message>
    <message>
        <source>Window Offset y out of range!</source>
        <translation>窗口Y偏移超出范围！</translation>
    </message>
    <message>
        <source>Window Width out of range!</source>
        <translation>窗口宽度超出范围！</translation>
    </message>
    <message>
        <source>Window Height out of range!</source>
        <translation>窗口高度超出范围！</translation>
    </message>
    <message>
        <source>InvalidParamLeft</source>
        <translation>左边距无效</translation>
    </message>
    <message>
        <source>InvalidParamRight</source>
        <translation>右边距无效</translation>
    </message>
    <message>
        <source>InvalidParamUp</source>
        <translation>上边距无效</translation>
    </message>
    <message>
        <source>InvalidParamDown</source>
        <translation>下边距无效</translation>
    </message>
    <message>
        <source>UseDefault</source>
        <translation>使用默认值</translation>
    </message>
    <message>
        <source>CalibrationFalied</source>
        <translation>校准失败！</translation>
    </message>
    <message>
        <source>CalibrationFinished</source>
        <translation>校准完成！</translation>
    </message>
    <message>
        <source>DownloadFinish</source>
        <translation>下载完成</translation>
    </message>
    <message>
        <source>DownloadWait</source>
        <translation>正在下载... </translation>
    </message>
</context>
<context>
    <name>subw_diagnostic</name>
    <message>
        <source>诊 断</source>
        <translation>诊 断</translation>
    </message>
    <message>
        <source>重新诊断</source>
        <translation>重新诊断</translation>
    </message>
    <message>
        <source>查看报表</source>
        <translation>查看报表</translation>
    </message>
    <message>
        <source>输出报表</source>
        <translation>输出报表</translation>
    </message>
    <message>
        <source>轴</source>
        <translation>轴</translation>
    </message>
    <message>
        <source>个灯信号低（请检查触摸框内是否有遮挡，如无遮挡则为故障）, 位置：</source>
        <translation>个灯信号低（请检查触摸框内是否有遮挡，如无遮挡则为故障）, 位置：</translation>
    </message>
    <message>
        <source>轴发射</source>
        <translation>轴发射</translation>
    </message>
    <message>
        <source>轴接收</source>
        <translation>轴接收</translation>
    </message>
    <message>
        <source>个灯不工作, 位置：</source>
        <translation>个灯不工作, 位置：</translation>
    </message>
    <message>
        <source>检测时间</source>
        <translation>检测时间</translation>
    </message>
    <message>
        <source>型号：</source>
        <translation>型号：</translation>
    </message>
    <message>
        <source>序列号：</source>
        <translation>序列号：</translation>
    </message>
    <message>
        <source>硬件版本：</source>
        <translation>硬件版本：</translation>
    </message>
    <message>
        <source>BOOT版本：</source>
        <translation>BOOT版本：</translation>
    </message>
    <message>
        <source>固件版本：</source>
        <translation>固件版本：</translation>
    </message>
    <message>
        <source>固件状态：</source>
        <translation>固件状态：</translation>
    </message>
    <message>
        <source>最大点数：</source>
        <translation>最大点数：</translation>
    </message>
    <message>
        <source>总轴数: </source>
        <translation>总轴数: </translation>
    </message>
    <message>
        <source>X轴数: </source>
        <translation>X轴数: </translation>
    </message>
    <message>
        <source>Y轴数: </source>
        <translation>Y轴数: </translation>
    </message>
    <message>
        <source>X轴灯数: </source>
        <translation>X轴灯数: </translation>
    </message>
    <message>
        <source>Y轴灯数: </source>
        <translation>Y轴灯数: </translation>
    </message>
    <message>
        <source>自检合格</source>
        <translation>自检合格</translation>
    </message>
    <message>
        <source>自检不合格</source>
        <translation>自检不合格</translation>
    </message>
    <message>
        <source>设备可能有问题，请插拔USB，请重新检查</source>
        <translation>设备可能有问题，请插拔USB，请重新检查</translation>
    </message>
    <message>
        <source>X轴整板信号低</source>
        <translation>X轴整板信号低</translation>
    </message>
    <message>
        <source>Y轴整板信号低</source>
        <translation>Y轴整板信号低</translation>
    </message>
    <message>
        <source>未检测到信号</source>
        <translation>未检测到信号</translation>
    </message>
    <message>
        <source>PCBA_Report file create fail!</source>
        <translation>PCBA_Report文件创建失败!</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>设备未连接</source>
        <translation>设备未连接</translation>
    </message>
    <message>
        <source>请清空触摸框内遮挡物</source>
        <translation>请清空触摸框内遮挡物</translation>
    </message>
    <message>
        <source>5秒钟后开始诊断...</source>
        <translation>5秒钟后开始诊断...</translation>
    </message>
    <message>
        <source>正在检测,请稍等...</source>
        <translation>正在检测,请稍等...</translation>
    </message>
</context>
<context>
    <name>subw_draw</name>
    <message>
        <source>画点测试</source>
        <translation>画点测试</translation>
    </message>
    <message>
        <source>清 除</source>
        <translation>清 除</translation>
    </message>
    <message>
        <source>设 定</source>
        <translation>设 定</translation>
    </message>
    <message>
        <source>退 出</source>
        <translation>退 出</translation>
    </message>
    <message>
        <source>画线</source>
        <translation>画线</translation>
    </message>
    <message>
        <source>固定大小</source>
        <translation>固定大小</translation>
    </message>
</context>
<context>
    <name>subw_multiCalibrate</name>
    <message>
        <source>多区域校准</source>
        <translation>多区域校准</translation>
    </message>
    <message>
        <source>触摸框总长:</source>
        <translation>触摸框总长:</translation>
    </message>
    <message>
        <source>触摸框总宽:</source>
        <translation>触摸框总宽:</translation>
    </message>
    <message>
        <source>显示区总长:</source>
        <translation>显示区总长:</translation>
    </message>
    <message>
        <source>显示区总宽:</source>
        <translation>显示区总宽:</translation>
    </message>
    <message>
        <source>显示水平偏移:</source>
        <translation>显示水平偏移:</translation>
    </message>
    <message>
        <source>显示垂直偏移:</source>
        <translation>显示垂直偏移:</translation>
    </message>
    <message>
        <source>区域数量:</source>
        <translation>区域数量:</translation>
    </message>
    <message>
        <source>导 出</source>
        <translation>导 出</translation>
    </message>
    <message>
        <source>导 入</source>
        <translation>导 入</translation>
    </message>
    <message>
        <source>添 加</source>
        <translation>添 加</translation>
    </message>
    <message>
        <source>删 除</source>
        <translation>删 除</translation>
    </message>
    <message>
        <source>自动排列</source>
        <translation>自动排列</translation>
    </message>
    <message>
        <source>全部隐藏</source>
        <translation>全部隐藏</translation>
    </message>
    <message>
        <source>刷 新</source>
        <translation>刷 新</translation>
    </message>
    <message>
        <source>开始校准</source>
        <translation>开始校准</translation>
    </message>
    <message>
        <source>下  载</source>
        <translation>下  载</translation>
    </message>
    <message>
        <source> No.</source>
        <translation> No.</translation>
    </message>
    <message>
        <source>Frame x0</source>
        <translation>Frame x0</translation>
    </message>
    <message>
        <source>Frame y0</source>
        <translation>Frame y0</translation>
    </message>
    <message>
        <source>Frame x1</source>
        <translation>Frame x1</translation>
    </message>
    <message>
        <source>Frame y1</source>
        <translation>Frame y1</translation>
    </message>
    <message>
        <source>Display x0</source>
        <translation>Display x0</translation>
    </message>
    <message>
        <source>Display y0</source>
        <translation>Display y0</translation>
    </message>
    <message>
        <source>Display x1</source>
        <translation>Display x1</translation>
    </message>
    <message>
        <source>Display y1</source>
        <translation>Display y1</translation>
    </message>
    <message>
        <source>too many areas!</source>
        <translation>区域太多！</translation>
    </message>
    <message>
        <source>Screen</source>
        <translation>屏幕</translation>
    </message>
    <message>
        <source>Touch Frame</source>
        <translation>触摸框</translation>
    </message>
    <message>
        <source>配置文件</source>
        <translation>配置文件</translation>
    </message>
    <message>
        <source>无法创建文件！</source>
        <translation>无法创建文件！</translation>
    </message>
    <message>
        <source>无法读取文件！</source>
        <translation>无法读取文件！</translation>
    </message>
    <message>
        <source>文件中没有区域布局！</source>
        <translation>文件中没有区域布局！</translation>
    </message>
    <message>
        <source>校准失败！</source>
        <translation>校准失败！</translation>
    </message>
    <message>
        <source>CalibrationFalied</source>
        <translation>校准失败！</translation>
    </message>
    <message>
        <source>区域</source>
        <translation>区域</translation>
    </message>
    <message>
        <source>平均误差:</source>
        <translation>平均误差:</translation>
    </message>
    <message>
        <source>像素</source>
        <translation>像素</translation>
    </message>
    <message>
        <source>误差较大！建议重新校准！</source>
        <translation>误差较大！建议重新校准！</translation>
    </message>
    <message>
        <source>触摸坐标范围：</source>
        <translation>触摸坐标范围：</translation>
    </message>
    <message>
        <source>设备未连接</source>
        <translation>设备未连接</translation>
    </message>
    <message>
        <source>无校准数据，请先校准！</source>
        <translation>无校准数据，请先校准！</translation>
    </message>
    <message>
        <source>没有校准区域！</source>
        <translation>没有校准区域！</translation>
    </message>
</context>
<context>
    <name>subw_productInfo</name>
    <message>
        <source>产品信息</source>
        <translation>产品信息</translation>
    </message>
    <message>
        <source>设备路径：</source>
        <translation>设备路径：</translation>
    </message>
    <message>
        <source>基本信息</source>
        <translation>基本信息</translation>
    </message>
    <message>
        <source>PCBA板数</source>
        <translation>PCBA板数</translation>
    </message>
    <message>
        <source>红外灯管数</source>
        <translation>红外灯管数</translation>
    </message>
    <message>
        <source>X轴：</source>
        <translation>X轴：</translation>
    </message>
    <message>
        <source>Y轴：</source>
        <translation>Y轴：</translation>
    </message>
    <message>
        <source>尺寸：</source>
        <translation>尺寸：</translation>
    </message>
    <message>
        <source>版本信息</source>
        <translation>版本信息</translation>
    </message>
    <message>
        <source>产品型号：</source>
        <translation>产品型号：</translation>
    </message>
    <message>
        <source>硬件信息：</source>
        <translation>硬件信息：</translation>
    </message>
    <message>
        <source>固件信息：</source>
        <translation>固件信息：</translation>
    </message>
    <message>
        <source>出厂时间：</source>
        <translation>出厂时间：</translation>
    </message>
    <message>
        <source>序列号：</source>
        <translation>序列号：</translation>
    </message>
    <message>
        <source>使能串口报告</source>
        <translation>使能串口报告</translation>
    </message>
    <message>
        <source>OVX串口协议</source>
        <translation>OVX串口协议</translation>
    </message>
    <message>
        <source>Korvane串口协议</source>
        <translation>Korvane串口协议</translation>
    </message>
    <message>
        <source>Belmor手势协议</source>
        <translation>Belmor手势协议</translation>
    </message>
    <message>
        <source>BelmorOSD协议</source>
        <translation>BelmorOSD协议</translation>
    </message>
    <message>
        <source>TarvikOSD协议</source>
        <translation>TarvikOSD协议</translation>
    </message>
    <message>
        <source>Dovrel中控板协议</source>
        <translation>Dovrel中控板协议</translation>
    </message>
    <message>
        <source>Pemtra无安卓OSD</source>
        <translation>Pemtra无安卓OSD</translation>
    </message>
    <message>
        <source>3M EXII 协议</source>
        <translation>3M EXII 协议</translation>
    </message>
    <message>
        <source>Ulvane</source>
        <translation>Ulvane</translation>
    </message>
    <message>
        <source>Kestor定制协议</source>
        <translation>Kestor定制协议</translation>
    </message>
    <message>
        <source>IR军工</source>
        <translation>IR军工</translation>
    </message>
    <message>
        <source>PemtraQM470安卓OSD上拉手势</source>
        <translation>PemtraQM470安卓OSD上拉手势</translation>
    </message>
    <message>
        <source>新Ulvane协议</source>
        <translation>新Ulvane协议</translation>
    </message>
    <message>
        <source>DranvikRB26主板协议</source>
        <translation>DranvikRB26主板协议</translation>
    </message>
    <message>
        <source>[用户]</source>
        <translation>[用户]</translation>
    </message>
    <message>
        <source>启用串口报告</source>
        <translation>启用串口报告</translation>
    </message>
    <message>
        <source>读 取</source>
        <translation>读 取</translation>
    </message>
    <message>
        <source>下 载</source>
        <translation>下 载</translation>
    </message>
    <message>
        <source>恢复出厂参数</source>
        <translation>恢复出厂参数</translation>
    </message>
    <message>
        <source>重 启</source>
        <translation>重 启</translation>
    </message>
    <message>
        <source>Belmor-OSD协议</source>
        <translation>Belmor-OSD协议</translation>
    </message>
    <message>
        <source>Tarvik-OSD协议</source>
        <translation>Tarvik-OSD协议</translation>
    </message>
    <message>
        <source>OVEX3M EXII协议</source>
        <translation>OVEX3M EXII协议</translation>
    </message>
    <message>
        <source>OrgUlvane协议</source>
        <translation>OrgUlvane协议</translation>
    </message>
    <message>
        <source>Ulvane协议</source>
        <translation>Ulvane协议</translation>
    </message>
    <message>
        <source>Dranvik-RB26主板协议</source>
        <translation>Dranvik-RB26主板协议</translation>
    </message>
    <message>
        <source>设备无法打开！</source>
        <translation>设备无法打开！</translation>
    </message>
    <message>
        <source>设备未连接</source>
        <translation>设备未连接</translation>
    </message>
    <message>
        <source>用户参数将被删除，且不可恢复，确定吗？</source>
        <translation>用户参数将被删除，且不可恢复，确定吗？</translation>
    </message>
</context>
<context>
    <name>subw_signalShow</name>
    <message>
        <source>信号查看</source>
        <translation>信号查看</translation>
    </message>
    <message>
        <source>型号：</source>
        <translation>型号：</translation>
    </message>
    <message>
        <source>版本号：</source>
        <translation>版本号：</translation>
    </message>
    <message>
        <source>刷 新</source>
        <translation>刷 新</translation>
    </message>
    <message>
        <source>X轴模块数：</source>
        <translation>X轴模块数：</translation>
    </message>
    <message>
        <source>Y轴模块数：</source>
        <translation>Y轴模块数：</translation>
    </message>
    <message>
        <source>X轴模块</source>
        <translation>X轴模块</translation>
    </message>
    <message>
        <source>灯数</source>
        <translation>灯数</translation>
    </message>
    <message>
        <source>Y轴模块</source>
        <translation>Y轴模块</translation>
    </message>
    <message>
        <source>信号增益调节</source>
        <translation>信号增益调节</translation>
    </message>
    <message>
        <source>板地址：</source>
        <translation>板地址：</translation>
    </message>
    <message>
        <source>0轴增益1：</source>
        <translation>0轴增益1：</translation>
    </message>
    <message>
        <source>0轴增益2：</source>
        <translation>0轴增益2：</translation>
    </message>
    <message>
        <source>自动增益调整</source>
        <translation>自动增益调整</translation>
    </message>
    <message>
        <source>增益表</source>
        <translation>增益表</translation>
    </message>
    <message>
        <source>读取</source>
        <translation>读取</translation>
    </message>
    <message>
        <source>下载</source>
        <translation>下载</translation>
    </message>
    <message>
        <source>恢复出厂参数</source>
        <translation>恢复出厂参数</translation>
    </message>
    <message>
        <source>重启</source>
        <translation>重启</translation>
    </message>
    <message>
        <source>柱图</source>
        <translation>柱图</translation>
    </message>
    <message>
        <source>曲线</source>
        <translation>曲线</translation>
    </message>
    <message>
        <source>暂停</source>
        <translation>暂停</translation>
    </message>
    <message>
        <source>继续</source>
        <translation>继续</translation>
    </message>
    <message>
        <source>信号评估</source>
        <translation>信号评估</translation>
    </message>
    <message>
        <source>信号记录</source>
        <translation>信号记录</translation>
    </message>
    <message>
        <source>强弱评估</source>
        <translation>强弱评估</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>设备未连接</source>
        <translation>设备未连接</translation>
    </message>
    <message>
        <source>X直扫描</source>
        <translation>X直扫描</translation>
    </message>
    <message>
        <source>Y直扫描</source>
        <translation>Y直扫描</translation>
    </message>
    <message>
        <source>X左扫描</source>
        <translation>X左扫描</translation>
    </message>
    <message>
        <source>X右扫描</source>
        <translation>X右扫描</translation>
    </message>
    <message>
        <source>Y左扫描</source>
        <translation>Y左扫描</translation>
    </message>
    <message>
        <source>Y右扫描</source>
        <translation>Y右扫描</translation>
    </message>
</context>
<context>
    <name>subw_tuio</name>
    <message>
        <source>TUIO</source>
        <translation>TUIO</translation>
    </message>
    <message>
        <source>安装 TUIO v1.0</source>
        <translation>安装 TUIO v1.0</translation>
    </message>
    <message>
        <source>安装 TUIO v1.1</source>
        <translation>安装 TUIO v1.1</translation>
    </message>
    <message>
        <source>服务选择：</source>
        <translation>服务选择：</translation>
    </message>
    <message>
        <source>服务状态：</source>
        <translation>服务状态：</translation>
    </message>
    <message>
        <source>启动</source>
        <translation>启动</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>启动 flosc</source>
        <translation>启动 flosc</translation>
    </message>
    <message>
        <source>删除 flosc 开机启动</source>
        <translation>删除 flosc 开机启动</translation>
    </message>
    <message>
        <source>启动 UDP-TCP-Bridge</source>
        <translation>启动 UDP-TCP-Bridge</translation>
    </message>
    <message>
        <source>停止 UDP-TCP-Bridge</source>
        <translation>停止 UDP-TCP-Bridge</translation>
    </message>
    <message>
        <source>卸载当前服务</source>
        <translation>卸载当前服务</translation>
    </message>
    <message>
        <source>TUIO 参数设置</source>
        <translation>TUIO 参数设置</translation>
    </message>
    <message>
        <source>Enable TUIO</source>
        <translation>Enable TUIO</translation>
    </message>
    <message>
        <source>Big Point(s) Only (&gt;5cm)</source>
        <translation>Big Point(s) Only (&gt;5cm)</translation>
    </message>
    <message>
        <source>Touch Size</source>
        <translation>Touch Size</translation>
    </message>
    <message>
        <source>Disable Native Touch</source>
        <translation>Disable Native Touch</translation>
    </message>
    <message>
        <source>Enable UDP Port</source>
        <translation>Enable UDP Port</translation>
    </message>
    <message>
        <source>Enable TCP Port</source>
        <translation>Enable TCP Port</translation>
    </message>
    <message>
        <source>IP:</source>
        <translation>IP:</translation>
    </message>
    <message>
        <source>Port:</source>
        <translation>Port:</translation>
    </message>
    <message>
        <source>Log Lever：</source>
        <translation>Log Lever：</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>Cancle</source>
        <translation>Cancle</translation>
    </message>
    <message>
        <source>刷 新</source>
        <translation>刷 新</translation>
    </message>
    <message>
        <source>服务名</source>
        <translation>服务名</translation>
    </message>
    <message>
        <source>显示名</source>
        <translation>显示名</translation>
    </message>
    <message>
        <source>状态</source>
        <translation>状态</translation>
    </message>
    <message>
        <source>Win32服务</source>
        <translation>Win32服务</translation>
    </message>
    <message>
        <source>驱动程序服务</source>
        <translation>驱动程序服务</translation>
    </message>
    <message>
        <source>打开服务管理失败！ 需要管理员权限运行！</source>
        <translation>打开服务管理失败！ 需要管理员权限运行！</translation>
    </message>
    <message>
        <source>获取服务失败</source>
        <translation>获取服务失败</translation>
    </message>
    <message>
        <source>获取服务成功</source>
        <translation>获取服务成功</translation>
    </message>
    <message>
        <source>运行</source>
        <translation>运行</translation>
    </message>
    <message>
        <source>運行</source>
        <translation>運行</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>Run</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>继续</source>
        <translation>继续</translation>
    </message>
    <message>
        <source>暂停</source>
        <translation>暂停</translation>
    </message>
    <message>
        <source>其他</source>
        <translation>其他</translation>
    </message>
    <message>
        <source>有多个 TUIO 服务正在运行状态！请检查。       </source>
        <translation>有多个 TUIO 服务正在运行状态！请检查。       </translation>
    </message>
    <message>
        <source>Invalid Device Size</source>
        <translation>Invalid Device Size</translation>
    </message>
    <message>
        <source>Invalid UDP Host IP Address</source>
        <translation>Invalid UDP Host IP Address</translation>
    </message>
    <message>
        <source>UDP Port Number Select: [1024 ~ 65536]</source>
        <translation>UDP Port Number Select: [1024 ~ 65536]</translation>
    </message>
    <message>
        <source>Invalid TCP Host IP Address</source>
        <translation>Invalid TCP Host IP Address</translation>
    </message>
    <message>
        <source>TCP Port Number Select: [1024 ~ 65536]</source>
        <translation>TCP Port Number Select: [1024 ~ 65536]</translation>
    </message>
    <message>
        <source>正在启动</source>
        <translation>正在启动</translation>
    </message>
    <message>
        <source>正在运行，确认要停止该服务吗？       </source>
        <translation>正在运行，确认要停止该服务吗？       </translation>
    </message>
    <message>
        <source>启动服务失败!</source>
        <translation>启动服务失败!</translation>
    </message>
    <message>
        <source>停止服务失败!</source>
        <translation>停止服务失败!</translation>
    </message>
    <message>
        <source>卸载完成，需要重新启动此工具！</source>
        <translation>卸载完成，需要重新启动此工具！</translation>
    </message>
    <message>
        <source>打开服务失败</source>
        <translation>打开服务失败</translation>
    </message>
    <message>
        <source>启动服务成功</source>
        <translation>启动服务成功</translation>
    </message>
    <message>
        <source>启动服务失败</source>
        <translation>启动服务失败</translation>
    </message>
    <message>
        <source>停止服务成功</source>
        <translation>停止服务成功</translation>
    </message>
    <message>
        <source>停止服务失败</source>
        <translation>停止服务失败</translation>
    </message>
    <message>
        <source>删除 flosc 成功！       </source>
        <translation>删除 flosc 成功！       </translation>
    </message>
    <message>
        <source>停止 UDP-TCP-Brudge 成功！       </source>
        <translation>停止 UDP-TCP-Brudge 成功！       </translation>
    </message>
    <message>
        <source>此系统不支持安装包和卸载程序。</source>
        <translation>此系统不支持安装包和卸载程序。</translation>
    </message>
    <message>
        <source>删除 flosc 开机启动失败：</source>
        <translation>删除 flosc 开机启动失败：</translation>
    </message>
    <message>
        <source>停止 UDP-TCP-Bridge 失败：</source>
        <translation>停止 UDP-TCP-Bridge 失败：</translation>
    </message>
    <message>
        <source>无法启动桥接程序：</source>
        <translation>无法启动桥接程序：</translation>
    </message>
    <message>
        <source>未找到安装包：</source>
        <translation>未找到安装包：</translation>
    </message>
    <message>
        <source>卸载失败：</source>
        <translation>卸载失败：</translation>
    </message>
    <message>
        <source>产品代码设置无效：</source>
        <translation>产品代码设置无效：</translation>
    </message>
    <message>
        <source>安装失败：</source>
        <translation>安装失败：</translation>
    </message>
</context>
</TS>
